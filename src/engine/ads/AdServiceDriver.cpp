// Runs the local ad service inside the frame loop: its clocks advance with
// real time, a headless interstitial closes by itself, and a full-screen ad
// reaches the game as the application going to the background and coming
// back. The notifications are handed over at the frame's edges, never from
// inside the call that showed or closed the ad.
#include <utility>
#include <vector>

#include "engine/EngineParts.h"
#include "engine/ads/LocalAdService.h"
#include "engine/core/Engine.h"

namespace cs {

namespace {

class AdServiceDriver final : public EngineSystem {
public:
    explicit AdServiceDriver(Engine& engine) : engine_(engine) {}
    ~AdServiceDriver() override {
        if (auto* ads = dynamic_cast<LocalAdService*>(&engine_.ads()); ads && ads == wired_)
            ads->onFullScreenChange = nullptr;
    }
    AdServiceDriver(const AdServiceDriver&) = delete;
    AdServiceDriver& operator=(const AdServiceDriver&) = delete;

    void frameBegin(Engine& engine) override {
        auto* ads = dynamic_cast<LocalAdService*>(&engine.ads());
        if (!ads) return;
        if (ads != wired_) wire(engine, *ads);
        ads->update(engine.unscaledDeltaTime());
        deliver(engine);
    }
    void frameEnd(Engine& engine) override { deliver(engine); }

private:
    void wire(Engine& engine, LocalAdService& ads) {
        ads.onFullScreenChange = [this](bool paused) { pending_.push_back(paused); };
        ads.setInterstitialClosesAfter(engine.headless() ? std::optional(LocalAdService::kInterstitialCloseDelay)
                                                         : std::nullopt);
        wired_ = &ads;
    }
    void deliver(Engine& engine) {
        for (bool paused : std::exchange(pending_, {})) engine.notifyApplicationPause(paused);
    }

    Engine& engine_;
    const LocalAdService* wired_ = nullptr;
    std::vector<bool> pending_;
};

}  // namespace

std::unique_ptr<EngineSystem> makeAdServiceDriver(Engine& engine) { return std::make_unique<AdServiceDriver>(engine); }

}  // namespace cs
