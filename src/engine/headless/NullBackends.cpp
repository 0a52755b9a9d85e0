#include "engine/headless/NullBackends.h"

#include <map>

#include "engine/ads/LocalAdService.h"
#include "platform/Log.h"
#include "platform/MemoryPreferences.h"

namespace cs {

namespace {

// Tracks what plays without making a sound. A non-looping source stops by
// itself after its clip's length when the length is known.
class SilentAudio final : public AudioSystem {
public:
    void setMasterVolume(float v) override { master_ = v; }
    float masterVolume() const override { return master_; }
    void play(AudioSource& s) override {
        s.playing = true;
        remaining_[&s] = s.loop() ? -1.0f : 1.0f;
    }
    void stop(AudioSource& s) override {
        s.playing = false;
        remaining_.erase(&s);
    }
    void refresh(AudioSource&) override {}
    bool isPlaying(const AudioSource& s) const override { return s.playing; }
    void update(float dt) override {
        for (auto it = remaining_.begin(); it != remaining_.end();) {
            if (it->second >= 0.0f && (it->second -= dt) <= 0.0f) {
                it->first->playing = false;
                it = remaining_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    float master_ = 1.0f;
    std::map<AudioSource*, float> remaining_;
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
