#pragma once
// The first screen: holds the player on the privacy-consent panel until the
// policy is accepted (once per installation), then plays the intro and
// moves on to the main menu.
#include <string>

#include "platform/Component.h"

class splashcontroller : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    // Consent panel buttons.
    void acceptpermission();
    void viewpermissions();
    void Ad(const std::string& link);
    // The three banners of the splash; also the delayed call "ShowAd".
    void ShowAd();

    cs::SceneObject* policypannel = nullptr;
    cs::SceneObject* caranim = nullptr;

    static constexpr double kAnimationDelay = 0.1;
    static constexpr double kIntroLength = 5.0;
    static constexpr double kBannerDelay = 0.5;

private:
    cs::Sequence intro();
};
