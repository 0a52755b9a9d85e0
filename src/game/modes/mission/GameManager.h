#pragma once
// The parking mission controller of the scene "GamePlay": opens the chosen
// level with the chosen vehicle, runs the 3-2-1-GO countdown, turns the
// vehicle's crash and parking signals into restarts, failure and completion,
// and serves every button of the scene. Its definitions are split by job
// over GameManager.cpp, GameManagerResults.cpp, GameManagerRestarts.cpp and
// GameManagerButtons.cpp.
#include <optional>
#include <string>
#include <vector>

#include "game/core/ClassWideInstance.h"
#include "game/core/LevelCounts.h"
#include "game/core/PromotedGames.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedLevel.h"
#include "platform/Sequence.h"

class CountdownFlyover;
class CrashFeedback;

namespace cs {
class AudioSource;
class Label;
class Material;
class SceneObject;
}  // namespace cs
class MissionResult;

class GameManager : public ClassWideInstance<GameManager> {
public:
    static constexpr int kCompletionCash = 2000;

    // Class-wide: they keep their values across scene loads.
    static GameManager* Instance;  // the live controller, if any
    static GameManager*& instanceSlot() { return Instance; }
    static bool failflag;          // a crash is waiting to be handled
    static bool compflag;          // a parking is waiting to be handled

    void declare(cs::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void puasebtn();
    void resumebtn();
    void replay();
    void replayonce();
    void replayinlevel();
    void home();
    void levels();
    void next();
    void nexttomode();
    void changecontrol();
    void steeringC();
    void buttonsC();
    void gerarchanger();
    void reveralaram();
    void reveralaramoff();
    void promoSlotA();
    void promoSlotB();
    void promoSlotC();
    void promoSlotD();
    void promoSlotE();
    void Ad(const std::string& link);

    // Timed sequences.
    cs::Sequence chancebcheckpdelay();
    cs::Sequence chancedelay();
    cs::Sequence chance2delay();
    cs::Sequence chance3delay();
    cs::Sequence delayC();
    cs::Sequence delayF();
    cs::Sequence delayP();
    cs::Sequence delayH();
    cs::Sequence delayN();
    cs::Sequence delayfortut();

    // The level and vehicle in force: the saved numbers, or level 1 and
    // vehicle 0 when a saved number does not fit this scene.
    int currentLevel() const;
    int currentVehicle() const;
    cs::SceneObject* currentVehicleObject() const;

    cs::SceneObject* pausepannel = nullptr;
    cs::SceneObject* failpannel = nullptr;
    cs::SceneObject* compannel = nullptr;
    cs::SceneObject* loadingpannel = nullptr;
    cs::SceneObject* adloading = nullptr;
    cs::SceneObject* gerarupbtn = nullptr;
    cs::SceneObject* geardownbtn = nullptr;
    cs::SceneObject* drivecamera = nullptr;
    cs::SceneObject* cutscene = nullptr;
    cs::SceneObject* allcontrol = nullptr;
    cs::SceneObject* Canvas = nullptr;
    cs::SceneObject* replayinlevelbutton = nullptr;
    cs::SceneObject* replaybutton = nullptr;
    bool flagcheckonce = false;
    bool steerflag = true;
    bool gearup = true;
    bool steeringbool = true;
    bool totalchanceboolonce = true;
    std::vector<cs::SceneObject*> Allevels;
    std::vector<cs::SceneObject*> allplayerpos;
    std::vector<cs::SceneObject*> playervehicle;
    cs::SceneObject* allgamedata = nullptr;
    cs::SceneObject* nextbutton = nullptr;
    cs::SceneObject* nextmode = nullptr;
    cs::SceneObject* playerposition = nullptr;
    cs::SceneObject* chancepannel = nullptr;
    cs::SceneObject* text3 = nullptr;
    cs::SceneObject* text2 = nullptr;
    cs::SceneObject* text1 = nullptr;
    cs::SceneObject* go = nullptr;
    cs::SceneObject* gametutpannel = nullptr;
    cs::SceneObject* wind1 = nullptr;
    cs::SceneObject* wind2 = nullptr;
    cs::SceneObject* wind3 = nullptr;
    cs::Label* levelnotext = nullptr;
    cs::Label* accidenttext = nullptr;
    cs::AudioSource* collisionsound = nullptr;
    cs::AudioSource* btnclick = nullptr;
    cs::AudioSource* reversealaram = nullptr;
    cs::AudioSource* completesound = nullptr;
    cs::AudioSource* coundsound = nullptr;
    cs::AudioSource* gosound = nullptr;
    cs::SceneObject* bgmusicsource = nullptr;
    cs::Material* skybox = nullptr;
    cs::Material* skybox1 = nullptr;
    int totalchances = 2;
    CrashFeedback* crashfeedback = nullptr;  // says what a crash hit
    CountdownFlyover* flyover = nullptr;     // the opening countdown's view, start to bay
    // The completion panel's stars, time and cash; told when the level ends.
    MissionResult* resultcard = nullptr;

    PromotedGames promos;  // the games the promotion buttons open

private:
    // Where a countdown puts the vehicle when it ends.
    enum class RestartPoint { LevelStart = -1, First = 0, Second = 1, Third = 2 };

    void openLevel();
    void flyOverTheLevel() const;
    void applySettings();
    cs::Sequence countdown(RestartPoint point);
    void placeVehicle(RestartPoint point) const;
    void restartAt(RestartPoint point, bool beep);
    void dispatchCrash();
    void followGear();
    void explainCrash(int triesLeft) const;
    void restoreDrivingCamera() const;
    void handleFailure();
    void handleCompletion();
    void showOverlay();
    void freezeVehicle(bool frozen) const;
    void setMusicVolume(float volume) const;
    float musicVolume(float onVolume) const;
    void setSky(cs::Material* material) const;
    void setChanceText(int tries) const;
    void setControl(bool steering);

    // How many parking levels the game has: read when the scene opens.
    int levelCount_ = LevelCounts{}.parking;
    // Bad saved numbers already reported, so each is logged once.
    SavedLevel savedLevel_{"GameManager", saved::kCurrentLevel};
    mutable std::optional<int> reportedVehicle_;
};
