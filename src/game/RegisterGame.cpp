// Every component type the game contains, by the name scene data uses.
// A component missing here cannot be placed in a scene.
#include "game/RegisterGame.h"

#include "game/ads/AdServiceSetup.h"
#include "game/core/ANRScript.h"
#include "game/core/ausiosoundscript.h"
#include "game/frontend/ControlTypeMarks.h"
#include "game/frontend/GarageCard.h"
#include "game/frontend/Gun_Selection.h"
#include "game/frontend/LevelController.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/Mode_Controller.h"
#include "game/frontend/ModelTurntable.h"
#include "game/frontend/PanelSwitch.h"
#include "game/frontend/Timer24hrs.h"
#include "game/frontend/splashcontroller.h"
#include "game/modes/RunResult.h"
#include "game/modes/mission/BayJudge.h"
#include "game/modes/mission/CheckPointScript.h"
#include "game/modes/mission/Checkpoint3.h"
#include "game/modes/mission/CountdownFlyover.h"
#include "game/modes/mission/CrashFeedback.h"
#include "game/modes/mission/FinishGameScript.h"
#include "game/modes/mission/GameManager.h"
#include "game/modes/mission/MissionResult.h"
#include "game/modes/mission/ParkingSensors.h"
#include "game/modes/mission/PlayerScript.h"
#include "game/modes/mission/Speedometer.h"
#include "game/modes/mission/checkpoint1.h"
#include "game/modes/mission/checkpoint2.h"
#include "game/modes/mission/comopleteeffectscript.h"
#include "game/modes/modetwo/ModeTwoController.h"
#include "game/modes/modetwo/checkpointMosde2.h"
#include "game/modes/modetwo/playermodetwoscript.h"
#include "game/modes/route/GameManager1.h"
#include "game/modes/route/GamePlayNewP.h"
#include "game/modes/route/PlayerScript1.h"
#include "game/props/ActionCamSideScript.h"
#include "game/props/Blinker.h"
#include "game/props/DissolveOverTime.h"
#include "game/props/EngineSoundscript.h"
#include "game/props/GroundSurface.h"
#include "game/props/OnpointerDown.h"
#include "game/props/PediMove.h"
#include "game/props/RotateAround.h"
#include "game/props/SnowOverTime.h"
#include "game/props/brake.h"
#include "game/props/camerascript.h"
#include "game/props/dotscript.h"
#include "game/props/frontmirrorscript.h"
#include "game/props/lodingcarrotat.h"
#include "game/props/lookatcamera.h"
#include "game/props/lookatscript.h"
#include "game/props/looptrackscript.h"
#include "game/props/mirroractivatorscript.h"
#include "game/props/nitroscript.h"
#include "game/props/platform_rotate.h"
#include "game/props/platformmove.h"
#include "game/props/platformscript.h"
#include "game/props/stablecarscript.h"
#include "game/props/WheelDust.h"
#include "game/props/wheelrotate.h"
#include "platform/ComponentRegistry.h"

// Ties each component class to the text by which scene data asks for it. The compiler checks the
// class in the angle brackets but not the text, so renaming a class is harmless while its text
// stays, whereas altering the text cuts off scenes that still carry the old spelling. In this list
// each text repeats its class name letter for letter, capitals included. A new component needs its
// header above and one line here; the group headings only help the reader and play no part in the
// calls.
void registerGameComponents(cs::ComponentRegistry& registry) {
    // Shared by every scene
    registry.add<ANRScript>("ANRScript");
    registry.add<ausiosoundscript>("ausiosoundscript");

    // Ads
    registry.add<AdServiceSetup>("AdServiceSetup");

    // Menus
    registry.add<Gun_Selection>("Gun_Selection");
    registry.add<LevelController>("LevelController");
    // The ad set-up raises a static flag on this class when a rewarded video ends, so the signal
    // does not depend on a menu object existing at that moment.
    registry.add<MainMenuController>("MainMenuController");
    registry.add<Mode_Controller>("Mode_Controller");
    registry.add<ModelTurntable>("ModelTurntable");
    registry.add<PanelSwitch>("PanelSwitch");
    registry.add<ControlTypeMarks>("ControlTypeMarks");
    registry.add<GarageCard>("GarageCard");
    registry.add<splashcontroller>("splashcontroller");
    registry.add<Timer24hrs>("Timer24hrs");

    // Parking missions
    registry.add<BayJudge>("BayJudge");
    // The three numbered checkpoints are separate classes with their own headers, and their
    // spellings differ: the first two start with a small letter, Checkpoint3 with a capital. Scene
    // data has to follow each one exactly.
    registry.add<checkpoint1>("checkpoint1");
    registry.add<checkpoint2>("checkpoint2");
    registry.add<Checkpoint3>("Checkpoint3");
    // With its capital P and no number, this is a further checkpoint type, not a common name for
    // the three above.
    registry.add<CheckPointScript>("CheckPointScript");
    // The unusual spelling is the registered name. Changing it here alone would leave scene
    // objects that use the present text without a matching type.
    registry.add<comopleteeffectscript>("comopleteeffectscript");
    registry.add<CountdownFlyover>("CountdownFlyover");
    registry.add<CrashFeedback>("CrashFeedback");
    registry.add<FinishGameScript>("FinishGameScript");
    // GameManager1, under route mode, is a different class with its own header, so the final digit
    // decides which of the two a scene gets.
    registry.add<GameManager>("GameManager");
    registry.add<MissionResult>("MissionResult");
    // The header of this one sits in the modes folder itself, not in the mission folder like those
    // of its neighbours in this group.
    registry.add<RunResult>("RunResult");
    registry.add<ParkingSensors>("ParkingSensors");
    registry.add<PlayerScript>("PlayerScript");
    registry.add<Speedometer>("Speedometer");

    // Mode two
    registry.add<checkpointMosde2>("checkpointMosde2");
    registry.add<ModeTwoController>("ModeTwoController");
    registry.add<playermodetwoscript>("playermodetwoscript");

    // Route mode
    registry.add<GameManager1>("GameManager1");
    registry.add<GamePlayNewP>("GamePlayNewP");
    // Each of the three modes has a player component of its own: PlayerScript for parking,
    // playermodetwoscript for mode two and this one for routes. A change to one does not reach the
    // others through this list.
    registry.add<PlayerScript1>("PlayerScript1");

    // Props on the cars
    registry.add<EngineSoundscript>("EngineSoundscript");

    // Props that move by themselves
    registry.add<PediMove>("PediMove");
    registry.add<RotateAround>("RotateAround");
    registry.add<lodingcarrotat>("lodingcarrotat");
    registry.add<looptrackscript>("looptrackscript");
    // The underscore belongs to the name. platformmove and platformscript, just below, are
    // separate types and are written without one.
    registry.add<platform_rotate>("platform_rotate");
    registry.add<platformmove>("platformmove");
    registry.add<platformscript>("platformscript");
    registry.add<wheelrotate>("wheelrotate");

    // Driving aids
    registry.add<OnpointerDown>("OnpointerDown");
    registry.add<brake>("brake");
    registry.add<stablecarscript>("stablecarscript");
    registry.add<nitroscript>("nitroscript");

    // Cameras and mirrors
    registry.add<ActionCamSideScript>("ActionCamSideScript");
    registry.add<camerascript>("camerascript");
    registry.add<frontmirrorscript>("frontmirrorscript");
    registry.add<lookatcamera>("lookatcamera");
    // Registered separately from lookatcamera above; the two names are easy to mix up when editing
    // scene data.
    registry.add<lookatscript>("lookatscript");
    registry.add<mirroractivatorscript>("mirroractivatorscript");

    // Lights and effects
    registry.add<Blinker>("Blinker");
    registry.add<DissolveOverTime>("DissolveOverTime");
    registry.add<GroundSurface>("GroundSurface");
    registry.add<SnowOverTime>("SnowOverTime");
    registry.add<WheelDust>("WheelDust");
    registry.add<dotscript>("dotscript");
}
