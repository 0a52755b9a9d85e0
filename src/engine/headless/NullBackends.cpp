#include "engine/headless/NullBackends.h"

#include <map>
#include <cstdint>

#include "engine/ads/LocalAdService.h"
#include "engine/app/AppServicesBase.h"
#include "engine/audio/Synth.h"
#include "platform/Log.h"
#include "platform/MemoryPreferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

// Tracks what plays without making a sound. A non-looping source stops by
// itself once its clip's length has passed in real (unscaled) time, as it
// would on a device; an unknown clip ends at the next frame.
class SilentAudio final : public AudioSystem {
public:
    void setMasterVolume(float v) override { master_ = v; }
    float masterVolume() const override { return master_; }
    void play(AudioSource& s) override {
        const bool known = clipKnownOrWarn(s.clip(), s.object().path());
        setPlaying(s, true);
        setVoice(s, -1);
        remaining_[&s] = {s.loop() ? -1.0 : known ? static_cast<double>(*clipSeconds(s.clip())) : 0.0, currentFrame()};
    }
    void stop(AudioSource& s) override {
        setPlaying(s, false);
        remaining_.erase(&s);
    }
    void refresh(AudioSource&) override {}
    bool isPlaying(const AudioSource& s) const override { return playing(s); }
    void update(double dt) override {
        const std::uint64_t frame = currentFrame();
        for (auto it = remaining_.begin(); it != remaining_.end();) {
            Left& left = it->second;
            if (left.startFrame == frame) {
                ++it;
            } else if (left.seconds >= 0.0 && (left.seconds -= dt) <= 1e-6) {
                setPlaying(*it->first, false);
                it = remaining_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static std::uint64_t currentFrame() { return Runtime::exists() ? Runtime::current().frameCount() : 0; }

    float master_ = 1.0f;
    struct Left {
        double seconds;  // -1 while looping
        std::uint64_t startFrame;  // the frame that starts a sound does not count
    };
    std::map<AudioSource*, Left> remaining_;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }
std::unique_ptr<AudioSystem> makeSilentAudio() { return std::make_unique<SilentAudio>(); }
std::unique_ptr<AppServices> makeRecordingApp(std::string packageId) {
    return std::make_unique<RecordingAppServices>(std::move(packageId));
}
std::unique_ptr<AdService> makeLocalAds(Preferences& prefs) { return std::make_unique<LocalAdService>(prefs); }

}  // namespace cs
