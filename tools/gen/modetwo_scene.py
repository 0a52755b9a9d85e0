"""The scene "ModeTwo": the mode-two controller, the camera, the 20 levels
with one garage vehicle each, the HUD (level, chances, the bay's four cube
indicators, the bay and parked images, the checkpoint notice), the driving
controls with the gear and reverse-alarm buttons, and the panels."""
from .kit import comp, level_count, r3, read_asset, repo_path, write
from .modetwo_levels import level_path, level_vehicles
from .driving_aids import MIRROR_BOTTOM, MIRROR_TOP, MIRROR_WIDTH, camera_button, loading_indicator, mirror_frame, second_view
from .driving_scene import driving_controls, every_car, scene_basics
from .level_props import prop_materials
from .scenery import surface_materials
from .ui import DARK, VEH, button, click, icon, label, panel, plate_caption, promo_row, result_rows, run_result, ui
from .vehicles import VEHICLES, vehicle_prefab

MC = "ModeTwoController"
RED = (0.90, 0.16, 0.12, 1)
GREEN = (0.20, 0.85, 0.35, 1)
CUBE_BLUE = (0.15, 0.55, 1.0, 1)


def mc(method, arg=None):
    return click(method, MC, "ModeTwoController", arg)


def vehicle(i, hud):
    """Garage vehicle i with the mode-two checks instead of the parking
    mission's, and a camera over its tail for the rear view."""
    v = VEHICLES[i]
    o = vehicle_prefab(i)
    o["comment"] = v["desc"] + ": driven in the mode-two levels that choose it"
    o["components"] = [c for c in o["components"] if c["type"] != "PlayerScript"] + [hud]
    top = v["r"] * 0.55 + v["body"] + v["cabin"]
    o["children"] = o["children"] + [
        {"name": "RearCamera", "active": False, "position": r3([0, top + 0.35, -v["L"] / 2 + 0.3]), "rotation": [28, 180, 0],
         "components": [comp("Camera", fieldOfView=78, depth=3, targetTexture="RearView")]}]
    return o


def rear_view_objects():
    """The rear view and the cameras that feed it: shown only in reverse."""
    return ["HUD/RearView"] + [VEH % i + "/RearCamera" for i in range(len(VEHICLES))]


def checks():
    fields = {"parkingimage": "HUD/BayImage", "parkingimageslider": "HUD/Parked",
              "collisiontext": "HUD/ChanceBox/Count", "collisionmusic": MC + "/Sounds/Hit"}
    for cube in ("up", "down", "right", "left"):
        fields["cube%sicon" % cube] = "HUD/CubeGuide/%s/Touched" % cube.capitalize()
        fields["cube%siconred" % cube] = "HUD/CubeGuide/%s/Red" % cube.capitalize()
    return comp("playermodetwoscript", **fields)


def cube_indicator(name, cx, cy, w, h):
    """A red block that turns green once its cube has been touched."""
    return ui(name, [0.5, 0.5], [0.5, 0.5], [cx - w / 2, cy - h / 2], [cx + w / 2, cy + h / 2], children=[
        ui("Red", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=list(RED), cornerRadius=6)]),
        ui("Touched", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=list(GREEN), cornerRadius=6)], active=False)])


def hud():
    # The cube guide is the bay seen from above with the car's nose up: one
    # indicator on each side, where the cube is.
    guide = ui("CubeGuide", [0.5, 1], [0.5, 1], [-110, -210], [110, -24], [comp("Image", color=list(DARK), cornerRadius=18)], [
        label("Caption", "TOUCH ALL 4 CUBES", [0, 1], [1, 1], [0, -30], [0, -6], size=18, color=(0.75, 0.8, 0.9, 1)),
        ui("Outline", [0.5, 0.5], [0.5, 0.5], [-30, -70], [30, 38], [comp("Image", color=[0.95, 0.95, 0.95, 0.9], cornerRadius=4)], [
            ui("Inside", [0, 0], [1, 1], [4, 4], [-4, -4], [comp("Image", color=[0.16, 0.24, 0.40, 1], cornerRadius=2)])]),
        cube_indicator("Up", 0, 48, 44, 16),
        cube_indicator("Down", 0, -80, 44, 16),
        cube_indicator("Left", -50, -16, 16, 44),
        cube_indicator("Right", 50, -16, 16, 44)])
    # The top 50 reference pixels of each corner belong to a banner that may
    # be up, so the corner boxes and buttons start below them.
    return {"prefab": "prefabs/ui/canvas", "name": "HUD", "components": [comp("Canvas", order=1)], "children": [
        ui("LevelBox", [0, 1], [0, 1], [24, -156], [184, -76], [comp("Image", color=list(DARK), cornerRadius=18)], [
            label("Caption", "LEVEL", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
            label("Number", "1", [0, 0], [1, 1], [0, 2], [0, -24], size=44)]),
        ui("ChanceBox", [0, 1], [0, 1], [196, -156], [356, -76], [comp("Image", color=list(DARK), cornerRadius=18)], [
            label("Caption", "CHANCES", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
            label("Count", "3", [0, 0], [1, 1], [0, 2], [0, -24], size=44, color=(1, 0.85, 0.3, 1))]),
        # The middle column keeps one place per notice: cube guide and bay
        # text at the top, the parked badge, the checkpoint notice below it.
        guide,
        ui("BayImage", [0.5, 1], [0.5, 1], [-160, -264], [160, -220], [comp("Image", color=[0.16, 0.24, 0.40, 0.9], cornerRadius=14)], [
            label("Text", "IN THE BAY: LINE IT UP", [0, 0], [1, 1], [0, 0], [0, 0], size=22, color=(0.6, 0.85, 1, 1))], active=False),
        ui("Parked", [0.5, 0.5], [0.5, 0.5], [-260, -30], [260, 80], [comp("Image", color=[0.05, 0.35, 0.12, 0.9], cornerRadius=26)], [
            label("Text", "PARKED!", [0, 0], [1, 1], [0, 0], [0, 0], size=72, color=(0.5, 1, 0.6, 1))], active=False),
        # Reversing into a bay, the bay is behind the driving camera.
        mirror_frame("RearView", [1, 1], [-24 - MIRROR_WIDTH, MIRROR_BOTTOM], [-24, MIRROR_TOP], "RearView", "REAR VIEW",
                     active=False),
        ui("Notice", [0.5, 0.5], [0.5, 0.5], [-200, -116], [200, -44], [comp("Image", color=[0.02, 0.25, 0.12, 0.85], cornerRadius=20)], [
            label("Text", "CHECKPOINT", [0, 0], [1, 1], [0, 0], [0, 0], size=42, color=(0.4, 1, 0.55, 1))], active=False)]}


def driving_ui():
    # The gear buttons also switch the reverse alarm on and off.
    gear_down = [click("Switch", "DrivingUI/Controls/GearUp", "PanelSwitch"), mc("gerarchanger")] + every_car("gearDown") + [mc("reveralaram")]
    gear_up = [click("Switch", "DrivingUI/Controls/GearDown", "PanelSwitch"), mc("gerarchanger")] + every_car("gearUp") + [mc("reveralaramoff")]
    return {"prefab": "prefabs/ui/canvas", "name": "DrivingUI", "components": [comp("Canvas", order=2)], "children": [
        plate_caption(icon("PauseButton", "II", -76, -128, [mc("puasebtn")], [1, 1], caption="PAUSE", cancel=True)),
        plate_caption(icon("ControlToggle", "\u21c4", -210, -128, [mc("changecontrol", "toggle")], [1, 1], caption="CONTROLS")),
        camera_button(),
        with_rear_view(driving_controls(gear_down, gear_up))]}


def with_rear_view(controls):
    """Going into reverse shows the rear view; going back to drive hides it."""
    for child in controls["children"]:
        if child["name"] == "GearUp":
            child["components"].append(comp("PanelSwitch", show=rear_view_objects()))
        if child["name"] == "GearDown":
            child["components"].append(comp("PanelSwitch", hide=rear_view_objects()))
    return controls


def panels(promos):
    return {"prefab": "prefabs/ui/canvas", "name": "Panels", "components": [comp("Canvas", order=5)], "children": [
        panel("PausePanel", "PAUSED", [
            button("Resume", "RESUME", 0, 110, [mc("resumebtn")], color=(0.12, 0.62, 0.28, 1), cancel=True),
            button("Restart", "RESTART", -290, 110, [mc("replay")], w=240),
            button("Levels", "LEVELS", 290, 110, [mc("levels")], w=240),
            button("Home", "HOME", 0, 10, [mc("home")], w=240),
            promo_row(promos, mc)]),
        panel("FailPanel", "LEVEL FAILED", [
            label("Message", "Out of chances: mind the yellow bollards, never touch red.", [0.5, 0.5], [0.5, 0.5],
                  [-420, 120], [420, 170], size=28, bold=False),
            button("Retry", "RETRY", 0, 40, [mc("replay")], color=(0.12, 0.62, 0.28, 1)),
            button("Levels", "LEVELS", -290, 40, [mc("levels")], w=240),
            button("Home", "HOME", 290, 40, [mc("home")], w=240),
            promo_row(promos, mc)], title_color=[1, 0.4, 0.3, 1]),
        # The result first: stars for the chances kept and the time (this
        # mode pays no cash), then the way on.
        panel("CompletePanel", "PARKED PERFECTLY!", card_size=(900, 600), children=result_rows(205, cash=False) + [
            button("Next", "NEXT", 0, -14, [mc("next")], color=(0.12, 0.62, 0.28, 1)),
            button("NextMode", "LEVEL LIST", 0, -14, [mc("nexttomode")], color=(0.12, 0.62, 0.28, 1), active=False),
            button("Replay", "REPLAY", -290, -14, [mc("replay")], w=240),
            button("Levels", "LEVELS", 290, -14, [mc("levels")], w=240),
            button("Home", "HOME", 0, -110, [mc("home")], w=240),
            promo_row(promos, mc)]),
        ui("LoadingPanel", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.03, 0.05, 0.10, 1])], [
            label("Text", "LOADING...", [0.5, 0.5], [0.5, 0.5], [-300, -40], [300, 40], size=54)] + loading_indicator(),
           active=False),
        ui("AdLoading", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.0, 0.0, 0.0, 0.55])], [
            label("Text", "PLEASE WAIT...", [0.5, 0.5], [0.5, 0.5], [-300, -200], [300, -140], size=40)], active=False)]}


def write_modetwo_scene():
    links = read_asset("settings/links.json")
    promos = links.get("promotedGames", [])
    count = level_count("ModeTwo")
    per_level = level_vehicles()
    levels = [{"name": "Level00", "active": False, "comment": "level numbers start at 1", "children": [{"name": "Start"}]}]
    levels += [{"prefab": "levels/modetwo/level%02d" % n} for n in range(1, count + 1)]
    sounds = [{"name": n, "components": [comp("AudioSource", clip=c, loop=lp)]} for n, c, lp in (
        ("Complete", "complete", False), ("ReverseAlarm", "reverse_alarm", True), ("Click", "click", False),
        ("Collision", "collision", False), ("Hit", "fail", False), ("Confetti", "confetti", False))]
    controller = comp(
        "ModeTwoController",
        pausepannel="Panels/PausePanel", failpannel="Panels/FailPanel", compannel="Panels/CompletePanel",
        loadingpannel="Panels/LoadingPanel", adloading="Panels/AdLoading",
        gerarupbtn="DrivingUI/Controls/GearUp", geardownbtn="DrivingUI/Controls/GearDown",
        Allevels=[level_path(n) for n in range(count + 1)],
        allplayerpos=[level_path(n) + "/Start" for n in range(count + 1)],
        allfloors=[level_path(n) + "/Ground" for n in range(1, count + 1)],
        playervehicle=[VEH % per_level[n] for n in range(count + 1)],
        allgamedata="GameData", nextbutton="Panels/CompletePanel/Card/Next", nextmode="Panels/CompletePanel/Card/NextMode",
        levelnotext="HUD/LevelBox/Number", collisionsound=MC + "/Sounds/Collision", btnclick=MC + "/Sounds/Click",
        reversealaram=MC + "/Sounds/ReverseAlarm", completesound=MC + "/Sounds/Complete",
        resultcard=MC,
        confetti=[None] + [level_path(n) + "/Bay/Confetti" for n in range(1, count + 1)],
        confettisound=MC + "/Sounds/Confetti",
        promoStorePage=links.get("storeDetailsPage", "https://play.google.com/store/apps/details"),
        **{"promoPackage" + s: promos[k] for k, s in enumerate("ABCDE") if k < len(promos)})
    objects = [
        {"name": MC, "components": [controller, run_result("Panels/CompletePanel/Card/", "DrivingUI/Controls",
                                                           ["Panels/PausePanel", "Panels/AdLoading"], cash=False)],
         "children": [{"name": "Sounds", "children": sounds}]},
    ] + scene_basics() + [
        # Higher and closer than the parking mission's: the bay's lines and
        # cubes must read from behind the car.
        {"name": "DriveCamera", "tag": "MainCamera",
         "components": [comp("Camera", fieldOfView=60, depth=0), comp("DrivingCamera", distance=7.0, height=4.2, smoothing=6)]},
        second_view(),
        {"name": "GameData", "active": False, "children": [
            {"name": "Levels", "children": levels},
            {"name": "Vehicles", "children": [vehicle(i, checks()) for i in range(len(VEHICLES))]}]},
        hud(), driving_ui(), panels(promos)]
    scene = {
        "comment": "The precision-parking mode: one level per load, chosen by ModeTwoLevel; each level brings its own vehicle.",
        "materials": {"SkyDriving": {"shader": "sky", "color": [0.45, 0.68, 0.95, 1], "floats": {"_Rotation": 0}},
                      **prop_materials(), **surface_materials()},
        "settings": {"sky": "SkyDriving", "ambientMode": "gradient", "ambientColor": [0.55, 0.58, 0.65, 1],
                     "lightDirection": [-0.4, -1.0, 0.5]},
        "objects": objects,
    }
    write("scenes/ModeTwo.json", scene, repo_path(__file__))
