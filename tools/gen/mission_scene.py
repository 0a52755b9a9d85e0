"""The scene "GamePlay": the game controller, cameras, the levels and
vehicles it switches between, the HUD, the driving controls and the panels."""
from .kit import comp, level_count, look_rot, read_asset, repo_path, write
from .driving_aids import action_wind, aid_controls, aid_sounds, camera_button, loading_indicator, mirrors, second_view
from .driving_scene import driving_controls, every_car, scene_basics
from .level_props import prop_materials
from .scenery import surface_materials
from .ui import DARK, GM, VEH, button, choice, choice_marks, click, icon, label, panel, plate_caption, promo_row, ui
from .vehicles import VEHICLES


def sensor_bars(side, outwards):
    """Three bars for one bumper, lit from the innermost outwards as a body nears.
    Each stands over a faint slot of its colour, so that the gauge reads as a
    gauge with nothing near, not as an empty box."""
    colours = ([0.3, 0.9, 0.35], [1.0, 0.7, 0.1], [0.95, 0.2, 0.12])
    slots, bars = [], []
    for k in range(3):
        a = outwards * (-30 + 24 * k)
        lo, hi = min(a, a + outwards * 16), max(a, a + outwards * 16)
        rect = ([0.5, 0], [0.5, 0], [lo, 14], [hi, 20 + 14 * k + 28])
        slots.append(ui("%sSlot%d" % (side, k + 1), *rect,
                        [comp("Image", color=colours[k] + [0.22], cornerRadius=4)]))
        bars.append(ui("%s%d" % (side, k + 1), *rect,
                       [comp("Image", color=colours[k] + [1], cornerRadius=4)], active=False))
    return slots + bars


def gauges(dark):
    """Bottom middle, between the steering and the pedals: the speed and gear,
    flanked by the parking sensors' bars, rear on the left, front on the right."""
    base = "DrivingUI/Gauges/"

    def sensor_block(side, caption, amin, omin, omax, outwards):
        return ui(side, amin, amin, omin, omax, [comp("Image", color=list(dark), cornerRadius=18)],
                  [label("Caption", caption, [0, 1], [1, 1], [0, -26], [0, -4], size=16, color=(0.75, 0.8, 0.9, 1))]
                  + sensor_bars(side, outwards))

    return ui("Gauges", [0.5, 0], [0.5, 0], [-250, 16], [250, 128],
              [comp("ParkingSensors", frontbars=[base + "Front/Front%d" % k for k in (1, 2, 3)],
                    rearbars=[base + "Rear/Rear%d" % k for k in (1, 2, 3)],
                    beep="GameController/Sounds/SensorBeep", range=1.5, quietAboveKmh=15)], [
        sensor_block("Rear", "REAR", [0, 0], [0, 0], [130, 112], -1),
        ui("Speedometer", [0.5, 0], [0.5, 0], [-100, 0], [100, 112],
           [comp("Image", color=list(dark), cornerRadius=22),
            comp("Speedometer", speedtext=base + "Speedometer/Speed", geartext=base + "Speedometer/Gear")], [
            label("Speed", "0", [0, 0], [1, 1], [0, 30], [-44, -4], size=56),
            label("Unit", "km/h", [0, 0], [1, 0], [0, 6], [-44, 34], size=20, color=(0.75, 0.8, 0.9, 1), bold=False),
            label("Gear", "D", [1, 0], [1, 1], [-48, 20], [-8, -20], size=36, color=(1, 0.75, 0.2, 1))]),
        sensor_block("Front", "FRONT", [1, 0], [-130, 0], [0, 112], 1)])


def write_scene():
    links = read_asset("settings/links.json")
    promos = links.get("promotedGames", [])
    levels = [{"name": "Level00", "active": False, "comment": "level numbers start at 1", "children": [{"name": "Start"}]}]
    count = level_count("GamePlay")
    levels += [{"prefab": "levels/mission/level%02d" % n} for n in range(1, count + 1)]
    vehicles = []
    for i in range(len(VEHICLES)):
        vehicles.append({"prefab": "prefabs/vehicles/vehicle%d" % i, "components": [
            comp("PlayerScript", drivecamera="DriveCamera", particleeffect="./Exhaust", controlpannel="DrivingUI/Controls")],
            "children": mirrors(VEH % i, VEHICLES[i])})
    gear_down = [click("gerarchanger")] + every_car("gearDown") + [click("reveralaram")]
    gear_up = [click("gerarchanger")] + every_car("gearUp") + [click("reveralaramoff")]

    gm = comp("GameManager",
              pausepannel="Panels/PausePanel", failpannel="Panels/FailPanel", compannel="Panels/CompletePanel",
              loadingpannel="Panels/LoadingPanel", adloading="Panels/AdLoading",
              gerarupbtn="DrivingUI/Controls/GearUp", geardownbtn="DrivingUI/Controls/GearDown",
              drivecamera="DriveCamera", cutscene="Cutscene", allcontrol="DrivingUI/Controls", Canvas="DrivingUI",
              replayinlevelbutton="DrivingUI/RestartButton", replaybutton="DrivingUI/ReplayButton",
              Allevels=["GameData/Levels/Level%02d" % n for n in range(0, count + 1)],
              allplayerpos=["GameData/Levels/Level%02d/Start" % n for n in range(0, count + 1)],
              playervehicle=[VEH % i for i in range(len(VEHICLES))],
              allgamedata="GameData", nextbutton="Panels/CompletePanel/Card/Next",
              nextmode="Panels/CompletePanel/Card/NextMode", playerposition="GameData/Levels/Level00/Start",
              chancepannel="Panels/Countdown", text3="Panels/Countdown/Text3", text2="Panels/Countdown/Text2",
              text1="Panels/Countdown/Text1", go="Panels/Countdown/Go", gametutpannel="Panels/Tutorial",
              wind1="Panels/Wind1", wind2="Panels/Wind2", wind3="Panels/Wind3",
              levelnotext="TopHUD/LevelBox/Number", accidenttext="TopHUD/TriesBox/Count",
              collisionsound="GameController/Sounds/Collision", btnclick="GameController/Sounds/Click",
              reversealaram="GameController/Sounds/ReverseAlarm", completesound="GameController/Sounds/Complete",
              coundsound="GameController/Sounds/Countdown", gosound="GameController/Sounds/Go",
              skybox="SkyPanels", skybox1="SkyDriving", totalchances=2, resultcard=GM, crashfeedback=GM,
              flyover="FlyoverCamera",
              promoStorePage=links.get("storeDetailsPage", "https://play.google.com/store/apps/details"),
              **{"promoPackage" + s: promos[k] for k, s in enumerate("ABCDE") if k < len(promos)})
    sounds = [{"name": n, "components": [comp("AudioSource", clip=c, loop=lp)]} for n, c, lp in (
        ("Countdown", "countdown", False), ("Go", "go", False), ("Complete", "complete", False),
        ("ReverseAlarm", "reverse_alarm", True), ("Click", "click", False), ("Collision", "collision", False),
        ("SensorBeep", "sensor_beep", False))] + aid_sounds()

    cut_pos, cut_look = [0, 34, -40], [0, 0, 20]
    objects = [
        {"name": GM, "components": [gm, comp("MissionResult", drivingcontrols="DrivingUI/Controls",
                                              stars=["Panels/CompletePanel/Card/Star%d" % k for k in (1, 2, 3)],
                                              timetext="Panels/CompletePanel/Card/Time", cashtext="Panels/CompletePanel/Card/Reward",
                                              newbest="Panels/CompletePanel/Card/NewBest"),
                                    comp("CrashFeedback", reasonpanel="Panels/CrashReason",
                                         reasontext="Panels/CrashReason/Text",
                                         sound="GameController/Sounds/Collision", showSeconds=3.0,
                                         flashSeconds=1.2)],
         "children": [{"name": "Sounds", "children": sounds}]},
    ] + scene_basics() + [
        {"name": "DriveCamera", "tag": "MainCamera",
         "components": [comp("Camera", fieldOfView=60, depth=0), comp("DrivingCamera", distance=8.5, height=4.4, smoothing=5,
                                                                  lookAhead=4.0, turnLead=0.7, reverseView=True)]},
        # Over the driving camera while the opening countdown flies from the start to the bay.
        {"name": "FlyoverCamera", "active": False,
         "components": [comp("Camera", fieldOfView=55, depth=4), comp("CountdownFlyover", height=16, behind=12, lead=8)]},
        second_view(),
        {"name": "Cutscene", "active": False, "comment": "the overlay view behind the panels",
         "components": [comp("Animator", defaultState="orbit", states=[{
             "name": "orbit", "loop": True, "tracks": [{"position": False, "keys": [
                 {"time": t, "rotation": [0, a, 0]} for t, a in ((0, 0), (10, 90), (20, 180), (30, 270), (40, 360))]}]}])],
         "children": [{"name": "Lens", "position": cut_pos, "rotation": look_rot(cut_pos, cut_look),
                       "components": [comp("Camera", fieldOfView=55, depth=10)]}]},
        {"name": "GameData", "children": [{"name": "Levels", "children": levels},
                                          {"name": "Vehicles", "children": vehicles}]},
        # Level number and tries, always on screen, top left. The top 50
        # reference pixels of each corner belong to a banner that may be up
        # (the menus leave the top ones on), so the HUD starts below them.
        {"prefab": "prefabs/ui/canvas", "name": "TopHUD", "components": [comp("Canvas", order=1)], "children": [
            ui("LevelBox", [0, 1], [0, 1], [24, -156], [184, -76], [comp("Image", color=list(DARK), cornerRadius=18)], [
                label("Caption", "LEVEL", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Number", "1", [0, 0], [1, 1], [0, 2], [0, -24], size=44)]),
            ui("TriesBox", [0, 1], [0, 1], [196, -156], [336, -76], [comp("Image", color=list(DARK), cornerRadius=18)], [
                label("Caption", "TRIES", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Count", "X3", [0, 0], [1, 1], [0, 2], [0, -24], size=44, color=(1, 0.85, 0.3, 1))])]},
        # The driving display: buttons in the top-right corner, controls in the bottom corners.
        {"prefab": "prefabs/ui/canvas", "name": "DrivingUI", "active": False, "components": [comp("Canvas", order=2)], "children": [
            plate_caption(icon("PauseButton", "II", -76, -128, [click("puasebtn")], [1, 1], caption="PAUSE", cancel=True)),
            plate_caption(icon("RestartButton", "\u21ba", -210, -128, [click("replayinlevel")], [1, 1], caption="RESTART")),
            plate_caption(icon("ReplayButton", "\u21bb", -210, -128, [click("replay")], [1, 1], caption="REPLAY",
                 color=(0.75, 0.25, 0.15, 0.9), active=False)),
            plate_caption(icon("ControlToggle", "\u21c4", -344, -128, [click("changecontrol")], [1, 1], caption="CONTROLS")),
            # What stands between the car in the bay and a parking, under the
            # checkpoint banner's place; the bay's judge writes it.
            ui("BayHint", [0.5, 1], [0.5, 1], [-230, -220], [230, -150],
               [comp("Image", color=[0.02, 0.04, 0.08, 0.6], cornerRadius=24)],
               [label("Text", "", [0, 0], [1, 1], [0, 0], [0, 0], size=40, color=(1, 0.8, 0.25, 1))], active=False),
            gauges(DARK),
            camera_button(),
            driving_controls(gear_down, gear_up)] + aid_controls(GM)},
        {"prefab": "prefabs/ui/canvas", "name": "Panels", "components": [comp("Canvas", order=5)], "children": [
            # Each notice has a place of its own: the checkpoint banner in the
            # top band, the countdown in the middle, "please wait" below it,
            # so a restart's countdown never lands on another text.
            ui("Countdown", [0.5, 0.5], [0.5, 0.5], [-160, -100], [160, 100],
               [comp("Image", color=[0.02, 0.04, 0.08, 0.55], cornerRadius=40)], [
                label("Text3", "3", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1)),
                label("Text2", "2", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1), active=False),
                label("Text1", "1", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1), active=False),
                label("Go", "GO", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(0.3, 1, 0.4, 1), active=False)],
               active=False),
            # What the last crash hit: between the countdown and the checkpoint banner.
            ui("CrashReason", [0.5, 0.5], [0.5, 0.5], [-300, 118], [300, 188],
               [comp("Image", color=[0.45, 0.05, 0.04, 0.85], cornerRadius=24)],
               [label("Text", "", [0, 0], [1, 1], [0, 0], [0, 0], size=38)], active=False),
            panel("PausePanel", "PAUSED", extra=[choice_marks("Panels/PausePanel/Card/")], children=[
                button("Resume", "RESUME", 0, 110, [click("resumebtn")], color=(0.12, 0.62, 0.28, 1), cancel=True),
                button("Restart", "RESTART", -275, 110, [click("replay")], w=230),
                button("Levels", "LEVELS", 275, 110, [click("levels")], w=230),
                button("Home", "HOME", -275, 10, [click("home")], w=230),
                button("GiveUp", "GIVE UP", 275, 10, [click("replayonce")], w=230, color=(0.75, 0.25, 0.15, 1)),
                choice("Wheel", "WHEEL", -78, 10, [click("steeringC")]),
                choice("Buttons", "BUTTONS", 78, 10, [click("buttonsC")]),
                promo_row(promos)]),
            panel("FailPanel", "LEVEL FAILED", [
                label("Message", "You ran out of tries.", [0.5, 0.5], [0.5, 0.5], [-380, 120], [380, 170], size=32, bold=False),
                button("Retry", "RETRY", 0, 40, [click("replay")], color=(0.12, 0.62, 0.28, 1)),
                button("Levels", "LEVELS", -290, 40, [click("levels")], w=240),
                button("Home", "HOME", 290, 40, [click("home")], w=240),
                promo_row(promos)], title_color=[1, 0.4, 0.3, 1]),
            # The result first: stars, the time and the cash, then the way on.
            panel("CompletePanel", "LEVEL COMPLETE!", card_size=(900, 600), children=[
                label("Star1", "\u2605", [0.5, 0.5], [0.5, 0.5], [-150, 118], [-50, 200], size=70, color=(1, 0.84, 0.2, 1)),
                label("Star2", "\u2605", [0.5, 0.5], [0.5, 0.5], [-50, 118], [50, 200], size=70, color=(1, 0.84, 0.2, 1)),
                label("Star3", "\u2605", [0.5, 0.5], [0.5, 0.5], [50, 118], [150, 200], size=70, color=(1, 0.84, 0.2, 1)),
                label("Time", "TIME 0:00", [0.5, 0.5], [0.5, 0.5], [-380, 68], [-20, 116], size=34),
                label("Reward", "+2000 CASH", [0.5, 0.5], [0.5, 0.5], [20, 68], [380, 116], size=34, color=(0.4, 1, 0.5, 1)),
                label("NewBest", "NEW BEST!", [0.5, 0.5], [0.5, 0.5], [-200, 30], [200, 64], size=26, color=(1, 0.84, 0.2, 1),
                      active=False),
                # Rows of 80 px keep clear of "NEW BEST!" above and "MORE GAMES" below.
                button("Next", "NEXT", 0, -14, [click("next")], h=80, color=(0.12, 0.62, 0.28, 1)),
                button("Replay", "REPLAY", -290, -14, [click("replay")], w=240, h=80),
                button("Levels", "LEVELS", 290, -14, [click("levels")], w=240, h=80),
                button("Home", "HOME", -290, -104, [click("home")], w=240, h=80),
                button("NextMode", "OTHER MODES", 290, -104, [click("nexttomode")], w=240, h=80, size=24),
                button("RateUs", "RATE US", 0, -104, [click("Ad", arg="%s?id=%s" % (links.get("storeDetailsPage", ""), links.get("packageId", "")))],
                       w=200, h=80, size=30, color=(0.30, 0.22, 0.60, 1)),
                promo_row(promos)]),
            ui("LoadingPanel", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.03, 0.05, 0.10, 1])], [
                label("Text", "LOADING...", [0.5, 0.5], [0.5, 0.5], [-300, -40], [300, 40], size=54)] + loading_indicator(),
               active=False),
            ui("AdLoading", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.0, 0.0, 0.0, 0.55])], [
                label("Text", "PLEASE WAIT...", [0.5, 0.5], [0.5, 0.5], [-300, -190], [300, -130], size=40)], active=False),
            panel("Tutorial", "HOW TO PARK", [
                label("Line1", "Drive with the pedals, steer with the arrows or the wheel.", [0.5, 0.5], [0.5, 0.5], [-400, 60], [400, 110], size=28, bold=False),
                label("Line2", "Tap D / R to change gear. Stop inside the green bay.", [0.5, 0.5], [0.5, 0.5], [-400, 0], [400, 50], size=28, bold=False),
                label("Line3", "Touching a cone, car or barrier costs a try.", [0.5, 0.5], [0.5, 0.5], [-400, -60], [400, -10], size=28, bold=False)]),
        ] + [ui("Wind%d" % k, [0, 0.3 + 0.15 * k], [1, 0.3 + 0.15 * k], [0, -3], [0, 3],
                [comp("Image", color=[1, 1, 1, 0.35])], active=False) for k in (1, 2, 3)] + [action_wind()]},
    ]
    scene = {
        "comment": "The parking mission: one level per load, chosen by CurrentLevel, with the vehicle chosen by vehicle.",
        "materials": {
            "SkyDriving": {"shader": "sky", "color": [0.45, 0.68, 0.95, 1], "floats": {"_Rotation": 0}},
            "SkyPanels": {"shader": "sky", "color": [0.16, 0.20, 0.38, 1], "floats": {"_Rotation": 0}},
            **prop_materials(), **surface_materials(),
        },
        "settings": {"sky": "SkyDriving", "ambientMode": "gradient", "ambientColor": [0.55, 0.58, 0.65, 1],
                     "lightDirection": [-0.4, -1.0, 0.5]},
        "objects": objects,
    }
    write("scenes/GamePlay.json", scene, repo_path(__file__))

