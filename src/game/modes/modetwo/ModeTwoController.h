#pragma once
// The controller of the precision-parking scene "ModeTwo": opens the saved
// level with that level's own vehicle, turns the vehicle's completion and
// failure signals into panels, opens the next level on the list and serves
// the scene's buttons. It makes no ad call at all.
#include <string>
#include <vector>

#include "game/core/LevelCounts.h"
#include "game/core/PromotedGames.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedLevel.h"
#include "game/modes/LevelConfetti.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
class Label;
class SceneObject;
}  // namespace cs
class RunResult;

class ModeTwoController : public cs::Component {
public:
    // Class-wide: raised by the vehicle, taken and cleared here.
    static bool failflag;
    static bool compflag;

    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void puasebtn();
    void resumebtn();
    void replay();
    void home();
    void levels();
    void next();
    void nexttomode();
    void changecontrol(const std::string& name);
    void reveralaram();
    void reveralaramoff();
    void gerarchanger();
    void promoSlotA();
    void promoSlotB();
    void promoSlotC();
    void promoSlotD();
    void promoSlotE();

    // Timed sequences.
    cs::Sequence delayC();
    cs::Sequence delayF();
    cs::Sequence delayP();
    cs::Sequence delayH();
    cs::Sequence delayN();

    // The level in force: the saved number, or level 1 when it does not fit
    // this scene's arrays.
    int currentLevel() const;

    cs::SceneObject* pausepannel = nullptr;
    cs::SceneObject* failpannel = nullptr;
    cs::SceneObject* compannel = nullptr;
    cs::SceneObject* loadingpannel = nullptr;
    cs::SceneObject* adloading = nullptr;
    cs::SceneObject* gerarupbtn = nullptr;
    cs::SceneObject* geardownbtn = nullptr;
    bool flagcheckonce = false;
    bool steerflag = true;
    bool gearup = true;
    std::vector<cs::SceneObject*> Allevels;
    std::vector<cs::SceneObject*> allplayerpos;
    std::vector<cs::SceneObject*> allfloors;
    std::vector<cs::SceneObject*> playervehicle;
    cs::SceneObject* allgamedata = nullptr;
    cs::SceneObject* nextbutton = nullptr;
    cs::SceneObject* nextmode = nullptr;
    cs::Label* levelnotext = nullptr;
    cs::AudioSource* collisionsound = nullptr;
    cs::AudioSource* btnclick = nullptr;
    cs::AudioSource* reversealaram = nullptr;
    cs::AudioSource* completesound = nullptr;
    cs::SceneObject* bgmusicsource = nullptr;
    cs::SceneObject* playerobject = nullptr;
    RunResult* resultcard = nullptr;  // the completion panel's stars and time

    PromotedGames promos;  // the games the promotion buttons open
    LevelConfetti confetti;  // each level's burst over its bay

private:
    void openLevel();
    void applySettings();
    void clearLeftovers() const;
    void takeFailure();
    void takeCompletion();
    bool startLeaving();
    float musicVolume(float onVolume) const;
    void setMusicVolume(float volume) const;

    int levelCount_ = LevelCounts{}.modeTwo;
    bool leaving_ = false;  // a home or next sequence is under way
    SavedLevel savedLevel_{"ModeTwoController", saved::kModeTwoLevel};
};
