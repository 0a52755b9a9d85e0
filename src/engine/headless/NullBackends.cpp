#include "engine/headless/NullBackends.h"

#include <map>
#include <utility>

#include "engine/ads/LocalAdService.h"
#include "engine/audio/Synth.h"
#include "platform/Log.h"
#include "platform/MemoryPreferences.h"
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
        s.playing = true;
        s.voice = -1;
        // The frame that starts a sound does not count towards its length.
        remaining_[&s] = {s.loop() ? -1.0f : known ? *clipSeconds(s.clip()) : 0.0f, true};
    }
    void stop(AudioSource& s) override {
        s.playing = false;
        remaining_.erase(&s);
    }
    void refresh(AudioSource&) override {}
    bool isPlaying(const AudioSource& s) const override { return s.playing; }
    void update(float dt) override {
        for (auto it = remaining_.begin(); it != remaining_.end();) {
            Left& left = it->second;
            if (std::exchange(left.fresh, false)) {
                ++it;
            } else if (left.seconds >= 0.0f && (left.seconds -= dt) <= 1e-6f) {
                it->first->playing = false;
                it = remaining_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    float master_ = 1.0f;
    struct Left {
        float seconds;  // -1 while looping
        bool fresh;     // started during this frame
    };
    std::map<AudioSource*, Left> remaining_;
};

class RecordingApp final : public AppServices {
public:
    explicit RecordingApp(std::string packageId) : packageId_(std::move(packageId)) {}
    bool openLink(std::string_view url) override {
        if (!isSafeWebLink(url)) {
            logWarning("refused to open link '" + std::string(url) + "': only plain http and https addresses are opened");
            return false;
        }
        links_.emplace_back(url);
        logInfo("opened link " + std::string(url));
        return true;
    }
    const std::vector<std::string>& openedLinks() const override { return links_; }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    const std::string& packageId() const override { return packageId_; }
    void setKeepScreenAwake(bool awake) override { awake_ = awake; }
    bool keepScreenAwake() const override { return awake_; }

private:
    std::string packageId_;
    std::vector<std::string> links_;
    bool quit_ = false;
    bool awake_ = false;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }
std::unique_ptr<AudioSystem> makeSilentAudio() { return std::make_unique<SilentAudio>(); }
std::unique_ptr<AppServices> makeRecordingApp(std::string packageId) {
    return std::make_unique<RecordingApp>(std::move(packageId));
}
std::unique_ptr<AdService> makeLocalAds(Preferences& prefs) { return std::make_unique<LocalAdService>(prefs); }

}  // namespace cs
