#pragma once
// The route mode's controller of the scene "GamePlayNewP": opens the chosen
// route level with the car bought in the garage, at once and with no
// countdown, applies the music, sound and control settings, credits a
// watched rewarded video and serves every button of the scene. Cash in this
// mode comes from coins and videos, never from finishing a level.
#include <optional>
#include <string>
#include <vector>

#include "game/core/ClassWideInstance.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedLevel.h"
#include "game/modes/LevelConfetti.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
class SceneObject;
}  // namespace cs

class GameManager1 : public ClassWideInstance<GameManager1> {
public:
    // A rewarded video credited in this scene is worth this much.
    static constexpr int kVideoReward = 4000;

    // Class-wide: they keep their values across scene loads.
    static inline GameManager1* Instance = nullptr;  // the live route controller
    static inline bool Claimdouble = false;          // a watched video not yet credited (route copy)
    static GameManager1*& instanceSlot() { return Instance; }

    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void puasebtn();
    void resumebtn();
    void replay();
    void next();
    void home();
    void levels();
    void CompleteCall();
    void LevelFail();
    void CompleteLevel();
    void Zarvel();
    void StartLevel();
    void ShowAdFun();
    void Ad(const std::string& link);
    void changecontrol();
    void steeringC();
    void buttonsC();

    // Timed sequences.
    cs::Sequence delayP();
    cs::Sequence delayH();

    // The level and vehicle in force: the saved numbers, or level 1 and
    // vehicle 0 when a saved number does not fit this scene.
    int currentLevel() const;
    int currentVehicle() const;
    cs::SceneObject* currentVehicleObject() const;
    // The car has crossed the finish: the level in force gets its confetti.
    void celebrate() const;

    cs::SceneObject* pausepannel = nullptr;
    cs::SceneObject* loadingpannel = nullptr;
    cs::SceneObject* adloading = nullptr;
    cs::SceneObject* levelCompletepanel = nullptr;
    cs::SceneObject* levelFailPanel = nullptr;
    cs::SceneObject* drivecamera = nullptr;
    cs::SceneObject* cutscene = nullptr;
    cs::SceneObject* allcontrol = nullptr;
    bool steerflag = true;
    std::vector<cs::SceneObject*> playervehicle;
    std::vector<cs::SceneObject*> Allevels;
    cs::SceneObject* allgamedata = nullptr;
    cs::SceneObject* wind1 = nullptr;
    cs::SceneObject* wind2 = nullptr;
    cs::SceneObject* wind3 = nullptr;
    cs::AudioSource* collisionsound = nullptr;
    cs::AudioSource* completesound = nullptr;
    cs::SceneObject* bgmusicsource = nullptr;
    // The completion panel's next-level button, hidden on the last level so
    // that no level past the list is ever stored.
    cs::SceneObject* nextbutton = nullptr;
    LevelConfetti confetti;  // each level's burst over its finish line

private:
    void openLevel();
    void applySettings();
    void creditRewardedVideo();
    void freezeVehicle(bool frozen) const;
    void setMusicVolume(float volume) const;
    float musicVolume() const;
    void setControl(bool steering);
    bool onLastLevel() const;

    int levelCount_ = 0;  // route levels of the game, from the level counts
    bool leavingHome_ = false;
    SavedLevel savedLevel_{"GameManager1", saved::kCurrentRouteLevel};
    // A bad saved vehicle number already reported, so each is logged once.
    mutable std::optional<int> reportedVehicle_;
};
