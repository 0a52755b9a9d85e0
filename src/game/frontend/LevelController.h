#pragma once
// The level lists: parking levels ("GamePlay"), route levels ("GamePlayNewP")
// and mode-two levels ("ModeTwo"). Opening marks completed and newly
// playable levels; a level button stores the chosen level and loads its
// scene after a short loading pause.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SavedKeys.h"
#include "platform/Component.h"

namespace cs {
class AudioSource;
}

class LevelController : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;

    // Buttons.
    void Alllevelbtns(int index);
    void Alllevelbtns2(int index);
    void Mode2Fun();
    void Modetwolevelbtns(int modetwono);
    void back();
    void Ad(const std::string& link);

    cs::SceneObject* loadingpannel = nullptr;
    std::vector<cs::SceneObject*> Alllevels;
    std::vector<cs::SceneObject*> Modetwolevels;  // the route levels
    std::vector<cs::SceneObject*> modeTwoButtons;  // the mode-two levels, in level order
    cs::SceneObject* bgmusicsource = nullptr;
    cs::AudioSource* soundsource = nullptr;
    // True while the route mode is the active play mode.
    static inline bool Mode2 = false;

    // Children of a level button, by position.
    static constexpr std::size_t kLockChild = 1;
    static constexpr std::size_t kLabelChild = 2;
    static constexpr std::size_t kPlayMarkChild = 3;
    static constexpr std::size_t kStarsChild = 4;  // the best result

    // The best stars as the level list shows them: lit and empty stars,
    // nothing for a level without a result.
    static std::string starsText(int stars);

private:
    cs::Sequence delaytonextscene();
    cs::Sequence delaytonextscene1();
    cs::Sequence delaytoModetwo();
    void markLevels(const std::vector<cs::SceneObject*>& buttons, saved::LevelKey recordKey, int count);
    void markModeTwoLevels(int count);
    void showBestStars(const std::vector<cs::SceneObject*>& buttons, saved::StarsKey starsKey, int count);
    void markCompleted(const std::vector<cs::SceneObject*>& buttons, std::size_t entry);
    void loadLevelScene(std::string_view scene);
    void click();
};
