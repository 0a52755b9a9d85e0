// Automation commands of the ad service:
//   {"cmd":"ads"}    -> "calls": every call so far, in order; "visible": the
//                       corners showing a banner; "interstitial", "rewarded":
//                       whether that full-screen ad is up
//   {"cmd":"reward","outcome":"finished"|"skipped"|"failed"}
//                    -> ends the rewarded video on screen
#include <nlohmann/json.hpp>

#include "engine/EngineParts.h"
#include "engine/ads/LocalAdService.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"

namespace cs {

namespace {

using nlohmann::json;

// The order here is the order of the corners in the "visible" answer.
constexpr BannerCorner kCorners[] = {BannerCorner::TopLeft, BannerCorner::TopRight, BannerCorner::BottomLeft,
                                     BannerCorner::BottomRight};

// A missing, non-string or unknown outcome ends in the same error. The key is looked up with
// contains() first because indexing a const json object with an absent key is undefined.
RewardOutcome requireOutcome(const json& request) {
    const json* o = request.contains("outcome") ? &request["outcome"] : nullptr;
    if (o && o->is_string()) {
        const std::string text = o->get<std::string>();
        if (text == "finished") return RewardOutcome::Finished;
        if (text == "skipped") return RewardOutcome::Skipped;
        if (text == "failed") return RewardOutcome::Failed;
    }
    throw AutomationError("\"outcome\" must be \"finished\", \"skipped\" or \"failed\"");
}

void adsCommand(Engine& engine, const json&, json& answer) {
    AdService& ads = engine.ads();
    answer["calls"] = ads.calls();
    json visible = json::array();
    for (BannerCorner c : kCorners)
        if (ads.bannerVisible(c)) visible.push_back(bannerCornerName(c));
    answer["visible"] = visible;
    // These two states belong to LocalAdService, not to the AdService interface. With another
    // service the keys are left out of the answer, not set to false.
    if (const auto* local = dynamic_cast<const LocalAdService*>(&ads)) {
        answer["interstitial"] = local->interstitialShowing();
        answer["rewarded"] = local->rewardedShowing();
    }
}

// Every check comes before the ad is touched, so a refused request changes nothing.
// endRewardedVideo() silently ignores a call when no video is up, hence the explicit test here.
void rewardCommand(Engine& engine, const json& request, json& answer) {
    const RewardOutcome outcome = requireOutcome(request);
    auto* local = dynamic_cast<LocalAdService*>(&engine.ads());
    if (!local) throw AutomationError("the ad service in use cannot be driven from here");
    if (!local->rewardedShowing()) throw AutomationError("no rewarded video is showing");
    // With "finished", a reward handler that is set runs inside this call, before the answer is
    // filled in. The matching return from the background is queued by AdServiceDriver and reaches
    // the game at the next frame edge, after the reward.
    local->endRewardedVideo(outcome);
    answer["outcome"] = request["outcome"];
}

}  // namespace

void addAdCommands() {
    registerAutomationCommand("ads", adsCommand);
    registerAutomationCommand("reward", rewardCommand);
}

}  // namespace cs
