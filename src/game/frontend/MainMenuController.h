#pragma once
// The main menu: play, the level shortcut, settings (music, sound, control
// type), the exit dialog, store and privacy links, the one-time free-money
// gifts, the rewarded video and the live cash total.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace cs {
class AudioSource;
class Label;
}  // namespace cs

class MainMenuController : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    // Buttons.
    void Play();
    void levels();
    void setting();
    void closesetting();
    void musiconoff();
    void soundonoff();
    cs::Sequence muteAfterClick();
    void steeringcontrol();
    void leftrightcontrol();
    void exit();
    void exitno();
    void exityes();
    void rateus();
    void moregames();
    void privacy();
    void Ad(const std::string& link);
    void ShowAdFun();
    void FreeMoneyButton();
    void FreeMoney(int money);

    cs::SceneObject* exitpannel = nullptr;
    cs::SceneObject* settingpannel = nullptr;
    cs::SceneObject* loadingpannel = nullptr;
    cs::SceneObject* truck = nullptr;
    cs::SceneObject* car = nullptr;
    cs::SceneObject* musicon = nullptr;
    cs::SceneObject* musicoff = nullptr;
    cs::SceneObject* soundon = nullptr;
    cs::SceneObject* soundoff = nullptr;
    cs::SceneObject* steeringglow = nullptr;
    cs::SceneObject* leftrightglow = nullptr;
    cs::SceneObject* mainpannel = nullptr;
    bool soundoncheck = true;
    bool musiconcheck = true;
    cs::AudioSource* soundsource = nullptr;
    cs::SceneObject* bgmusicsource = nullptr;
    // A rewarded video was watched to the end and is not yet credited.
    static inline bool rewardedvedioAd = false;
    cs::Label* total_cash = nullptr;
    std::vector<cs::SceneObject*> FreeMoneyButtons;
    // The free-cash panel's closing line: a hint while gifts are left, a
    // word of its own once all four are taken.
    cs::SceneObject* giftsleft = nullptr;
    cs::SceneObject* giftsallclaimed = nullptr;

    static constexpr int kVideoReward = 200;
    static constexpr int kGiftCash = 1000;
    static constexpr double kPictureSwap = 2.0;

private:
    cs::Sequence AdsGame();
    void click();
    bool adsOn();
    void applyMusic(bool on);
    void applySound(bool on);
    void applyControl(bool steering);
    void creditRewardedVideo();
    void hideFreeMoneyButton(std::size_t k);
    void showGiftsLine();
    void openGiftLink(int money);
};
