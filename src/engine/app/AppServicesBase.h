#pragma once
// What every run's application services share: the link rules, the record
// of opened links, the quit request, the package identifier and the
// keep-awake flag. A run without a device uses it as it is (links are only
// recorded); the desktop services add the browser and the screen saver.
#include <string>
#include <string_view>
#include <vector>

#include "platform/App.h"

namespace cs {

class RecordingAppServices : public AppServices {
public:
    explicit RecordingAppServices(std::string packageId) : packageId_(std::move(packageId)) {}

    // Refuses (and logs) anything but a plain http or https address; a safe
    // one is recorded and handed to launch().
    bool openLink(std::string_view url) final;
    const std::vector<std::string>& openedLinks() const final { return links_; }
    void quit() final { quit_ = true; }
    bool quitRequested() const final { return quit_; }
    const std::string& packageId() const final { return packageId_; }
    void setKeepScreenAwake(bool awake) final;
    bool keepScreenAwake() const final { return awake_; }

protected:
    // Opens a checked address on the device; false (after logging why) when
    // that failed. The recording services open nothing.
    virtual bool launch(const std::string& /*url*/) { return true; }
    virtual void applyKeepScreenAwake(bool /*awake*/) {}

private:
    std::string packageId_;
    std::vector<std::string> links_;
    bool quit_ = false;
    bool awake_ = false;
};

// Text of an address fit for a log line: control characters escaped, long
// ones cut short.
std::string printableLink(std::string_view url);

}  // namespace cs
