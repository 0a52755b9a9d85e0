#pragma once
// The garage: one vehicle on show at a time from a ring, bought with the
// saved cash, chosen for play with "next". Also seeds the starting cash.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
class Button;
class Label;
}  // namespace cs

class Gun_Selection : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void Button_Click(const std::string& button);
    void Left();
    void Right();
    void CarFunction(int car);
    void UnLock_Gun();
    void noCashHide();
    void Ad(const std::string& link);

    std::vector<cs::SceneObject*> guns;
    std::vector<int> gun_prices;
    cs::Label* pricetext = nullptr;
    cs::Label* total_cash = nullptr;
    cs::Button* nextBtn = nullptr;
    cs::SceneObject* noCashDialogue = nullptr;
    cs::SceneObject* Loading_Pannel = nullptr;
    cs::AudioSource* btnclick = nullptr;
    cs::SceneObject* gunprice = nullptr;
    cs::SceneObject* buybtn = nullptr;
    int gun_index = 0;
    // Says "welcome gift +500" for a while when the starting cash is granted,
    // so the cash that appears on entering the garage is explained.
    cs::SceneObject* welcomegift = nullptr;

    static constexpr int kStartingCash = 500;
    static constexpr double kWelcomeSeconds = 3.0;

    // Whether vehicle i is the player's (vehicle 0 always is).
    bool owned(int i) const;

private:
    cs::Sequence hideWelcomeLater();
    void showVehicle(int i);
    void refreshPurchase();
    void showModels(bool visibleCurrent);
    int priceOf(int i) const;
    int lastIndex() const;
    void click();
};
