"""The scene "GamePlayNewP": the route controller, the 30 route levels and
the six garage cars with the route rules, the chances and the stop message,
the driving controls, the panels, the zone start panel and the music."""
from .kit import comp, level_count, look_rot, read_asset, repo_path, write
from .route_levels import MODE, zones_by_level
from .driving_aids import action_wind, aid_controls, aid_sounds, camera_button, loading_indicator, mirrors, second_view
from .driving_scene import driving_controls, every_car, scene_basics
from .level_props import prop_materials
from .scenery import surface_materials
from .ui import DARK, VEH, button, choice, choice_marks, click, icon, label, panel, plate_caption, result_rows, run_result, ui
from .vehicles import VEHICLES, vehicle_prefab

HERE = repo_path(__file__)
RC = "RouteController"
GREEN = (0.12, 0.62, 0.28, 1)
VIDEO = (0.85, 0.45, 0.05, 1)
LINK = (0.30, 0.22, 0.60, 1)


def gm_click(method, arg=None):
    return click(method, RC, "GameManager1", arg)


def route_vehicle(i, zones):
    """A garage car with the route rules instead of the parking ones."""
    car = vehicle_prefab(i)
    car["comment"] = car["comment"].split(":")[0] + ": the drivable car of the route mode"
    car["position"] = [0, 0.05, 0]
    keep = [c for c in car["components"] if c["type"] != "PlayerScript"]
    car["components"] = keep + [
        comp("AudioSource", clip="coin", volume=0.8),
        comp("GamePlayNewP", hitSound="./CollisionSound", duration=0.15, chance="RouteHUD/ChanceBox/Count",
             toNext="RouteHUD/StopMessage"),
        comp("PlayerScript1", particleeffect="./Exhaust",
             Levels=["GameData/Levels/Route%02d/SubLevel%d" % (zones[n], n) for n in range(1, 6)],
             LevelEffect=["GameData/Levels/Route%02d/Zone%d/Marker" % (zones[n], n) for n in range(1, 6)],
             StartPanel="Panels/StartPanel", CompletePanel="Panels/RouteComplete", FailPanel="Panels/RouteFailed",
             drivecanvas="DrivingUI", Pos=[], resultcard=RC)]
    car["children"] = car.get("children", []) + mirrors(VEH % i, VEHICLES[i])
    return car


def link_row(links):
    """Rate-us, more games and the five promoted games, each opening its address."""
    store = links.get("storeDetailsPage", "")
    entries = [("RateUs", "RATE", "%s?id=%s" % (store, links.get("packageId", ""))),
               ("MoreGames", "MORE", links.get("developerPage", ""))]
    names = ("BUS", "TRUCK", "POLICE", "JEEP", "TAXI")
    for k, package in enumerate(links.get("promotedGames", [])[:5]):
        entries.append(("Promo%d" % (k + 1), names[k], "%s?id=%s&hl=en" % (store, package)))
    kids = [label("Caption", "MORE GAMES", [0.5, 0], [0.5, 0], [-200, 118], [200, 150], size=24, color=(0.8, 0.85, 1, 1))]
    span = 118 * (len(entries) - 1)
    for k, (name, text, address) in enumerate(entries):
        kids.append(icon(name, text, -span / 2 + 118 * k, 66, [gm_click("Ad", address)], [0.5, 0], w=104, color=LINK,
                         size=19))
    return ui("Links", [0, 0], [1, 0], [0, 0], [0, 160], children=kids)


def controls():
    """The shared driving controls; the gear buttons swap with each other
    (the route controller has no gear handler of its own)."""
    drive, reverse = "DrivingUI/Controls/GearUp", "DrivingUI/Controls/GearDown"
    to_reverse = [click("Switch", drive, "PanelSwitch")] + every_car("gearDown")
    to_drive = [click("Switch", reverse, "PanelSwitch")] + every_car("gearUp")
    out = driving_controls(to_reverse, to_drive)
    for child in out["children"]:
        if child["name"] == "GearUp":
            child["components"].append(comp("PanelSwitch", show=[reverse], hide=[drive]))
        elif child["name"] == "GearDown":
            child["components"].append(comp("PanelSwitch", show=[drive], hide=[reverse]))
    return out


def result_banner(name, title, text, method, colour):
    """The car's own result: a banner over the road with one way on. The
    banner closes as its panel opens, so the panel reads on its own."""
    continue_button = button("Continue", "CONTINUE", 0, -182,
                             [gm_click(method), click("Switch", "Panels/%s/Continue" % name, "PanelSwitch")],
                             color=GREEN, amin=(0.5, 1))
    continue_button["components"].append(comp("PanelSwitch", hide=["Panels/" + name]))
    return ui(name, [0.5, 0.5], [0.5, 0.5], [-360, -40], [360, 200],
              [comp("Image", color=[0.02, 0.04, 0.08, 0.82], cornerRadius=30)], [
                  label("Title", title, [0, 1], [1, 1], [0, -84], [0, -8], size=64, color=colour),
                  label("Text", text, [0, 1], [1, 1], [0, -124], [0, -86], size=28, bold=False),
                  continue_button],
              active=False)


def panels(links):
    video = lambda y: button("Video", "+4000  WATCH VIDEO", 0, y, [gm_click("ShowAdFun")], w=420, h=80, color=VIDEO, size=28)
    return {"prefab": "prefabs/ui/canvas", "name": "Panels", "components": [comp("Canvas", order=5)], "children": [
        panel("PausePanel", "PAUSED", extra=[choice_marks("Panels/PausePanel/Card/")], children=[
            button("Resume", "RESUME", 0, 130, [gm_click("resumebtn")], color=GREEN, cancel=True),
            button("Restart", "RESTART", -275, 130, [gm_click("replay")], w=230),
            button("Levels", "LEVELS", 275, 130, [gm_click("levels")], w=230),
            button("Home", "HOME", -275, 30, [gm_click("home")], w=230),
            button("GiveUp", "GIVE UP", 275, 30, [gm_click("LevelFail")], w=230, color=(0.75, 0.25, 0.15, 1)),
            choice("Wheel", "WHEEL", -78, 30, [gm_click("steeringC")]),
            choice("Buttons", "BUTTONS", 78, 30, [gm_click("buttonsC")]),
            link_row(links)]),
        # The result first: stars for the roadworks hits, the time and the
        # coins' cash, then the way on.
        panel("LevelCompletePanel", "ROUTE COMPLETE!", card_size=(900, 600), children=result_rows(205) + [
            button("Next", "NEXT ROUTE", 0, -14, [gm_click("next")], color=GREEN),
            button("Again", "DRIVE AGAIN", -290, -14, [gm_click("CompleteLevel")], w=240, size=28),
            button("Levels", "LEVELS", 290, -14, [gm_click("levels")], w=240),
            video(-110), link_row(links)]),
        panel("LevelFailPanel", "ROUTE FAILED", [
            label("Message", "Three knocks on the roadworks: try a cleaner line.", [0.5, 0.5], [0.5, 0.5], [-400, 130],
                  [400, 170], size=28, bold=False),
            button("Retry", "RETRY", 0, 60, [gm_click("CompleteLevel")], color=GREEN),
            button("Levels", "LEVELS", -290, 60, [gm_click("levels")], w=240),
            button("Replay", "RESTART", 290, 60, [gm_click("replay")], w=240),
            video(-40), link_row(links)], title_color=[1, 0.4, 0.3, 1]),
        # Low between the steering and the pedals, clear of the road ahead.
        ui("StartPanel", [0.5, 0], [0.5, 0], [-250, 24], [250, 164],
           [comp("Image", color=[0.20, 0.08, 0.32, 0.88], cornerRadius=26)], [
               label("Title", "BONUS ZONE", [0, 1], [1, 1], [0, -52], [0, -8], size=36, color=(0.9, 0.7, 1, 1)),
               button("Start", "START BONUS RUN", 0, 46, [gm_click("StartLevel")], w=380, h=68, amin=(0.5, 0),
                      color=(0.62, 0.22, 0.90, 1), size=28)], active=False),
        result_banner("RouteComplete", "FINISH!", "Route driven to the end.", "CompleteCall", [0.4, 1, 0.5, 1]),
        result_banner("RouteFailed", "OUT OF CHANCES", "The third roadworks hit ends the route.", "LevelFail",
                      [1, 0.45, 0.35, 1]),
        ui("LoadingPanel", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.03, 0.05, 0.10, 1])], [
            label("Text", "LOADING...", [0.5, 0.5], [0.5, 0.5], [-300, -40], [300, 40], size=54)] + loading_indicator(),
           active=False),
        ui("AdLoading", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.0, 0.0, 0.0, 0.55])], [
            label("Text", "PLEASE WAIT...", [0.5, 0.5], [0.5, 0.5], [-300, -190], [300, -130], size=40)], active=False),
    ] + [ui("Wind%d" % k, [0, 0.3 + 0.15 * k], [1, 0.3 + 0.15 * k], [0, -3], [0, 3],
            [comp("Image", color=[1, 1, 1, 0.35])], active=False) for k in (1, 2, 3)] + [action_wind()]}


def write_route_scene():
    links = read_asset("settings/links.json")
    count = level_count(MODE)
    zones = zones_by_level()
    missing = [n for n in range(1, 6) if n not in zones]
    if missing:
        from .kit import SourceError
        raise SourceError("assets/levels/route/source", "no level has zone %d" % missing[0])
    levels = [{"name": "Route00", "active": False, "comment": "level numbers start at 1"}]
    levels += [{"prefab": "levels/route/level%02d" % n} for n in range(1, count + 1)]
    vehicles = [route_vehicle(i, zones) for i in range(len(VEHICLES))]
    gm = comp("GameManager1",
              pausepannel="Panels/PausePanel", loadingpannel="Panels/LoadingPanel", adloading="Panels/AdLoading",
              levelCompletepanel="Panels/LevelCompletePanel", levelFailPanel="Panels/LevelFailPanel",
              drivecamera="DriveCamera", cutscene="Cutscene", allcontrol="DrivingUI/Controls",
              playervehicle=[VEH % i for i in range(len(VEHICLES))],
              Allevels=["GameData/Levels/Route%02d" % n for n in range(0, count + 1)],
              allgamedata="GameData", wind1="Panels/Wind1", wind2="Panels/Wind2", wind3="Panels/Wind3",
              collisionsound=RC + "/Sounds/Collision", completesound=RC + "/Sounds/Complete",
              nextbutton="Panels/LevelCompletePanel/Card/Next",
              confetti=[None] + ["GameData/Levels/Route%02d/FinishLine/Confetti" % n for n in range(1, count + 1)],
              confettisound=RC + "/Sounds/Confetti")
    sounds = [{"name": n, "components": [comp("AudioSource", clip=c)]} for n, c in (("Collision", "collision"),
                                                                                   ("Complete", "complete"),
                                                                                   ("Confetti", "confetti"))] + aid_sounds()
    cut_pos, cut_look = [0, 40, -50], [0, 0, 30]
    objects = [
        {"name": RC, "components": [gm, run_result("Panels/LevelCompletePanel/Card/", "DrivingUI/Controls",
                                                   ["Panels/PausePanel", "Panels/AdLoading"])],
         "children": [{"name": "Sounds", "children": sounds}]},
    ] + scene_basics() + [
        {"name": "DriveCamera", "tag": "MainCamera",
         "components": [comp("Camera", fieldOfView=60, depth=0), comp("DrivingCamera", distance=8.5, height=3.6, smoothing=6)]},
        second_view(),
        {"name": "Cutscene", "active": False, "comment": "not used by the route mode's operations",
         "children": [{"name": "Lens", "position": cut_pos, "rotation": look_rot(cut_pos, cut_look),
                       "components": [comp("Camera", fieldOfView=55, depth=10)]}]},
        {"name": "GameData", "active": False, "children": [{"name": "Levels", "children": levels},
                                                           {"name": "Vehicles", "children": vehicles}]},
        # Chances and the stop-point message, always on screen; the corners'
        # top 50 reference pixels are left to the banners.
        {"prefab": "prefabs/ui/canvas", "name": "RouteHUD", "components": [comp("Canvas", order=1)], "children": [
            ui("ChanceBox", [0, 1], [0, 1], [24, -156], [214, -76], [comp("Image", color=list(DARK), cornerRadius=18)], [
                label("Caption", "CHANCES", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Count", "3 / 3", [0, 0], [1, 1], [0, 2], [0, -24], size=44, color=(1, 0.85, 0.3, 1))]),
            # Just above the car, under the place of the result banners; a deep
            # orange reads on the pale houses as well as on the asphalt.
            label("StopMessage", "", [0.5, 0.5], [0.5, 0.5], [-460, -110], [460, -44], size=58, color=(1, 0.42, 0.0, 1))]},
        {"prefab": "prefabs/ui/canvas", "name": "DrivingUI", "components": [comp("Canvas", order=2)], "children": [
            plate_caption(icon("PauseButton", "II", -76, -128, [gm_click("puasebtn")], [1, 1], caption="PAUSE", cancel=True)),
            plate_caption(icon("ControlToggle", "\u21c4", -210, -128, [gm_click("changecontrol")], [1, 1], caption="CONTROLS")),
            plate_caption(icon("VideoButton", "+4000", -344, -128, [gm_click("ShowAdFun")], [1, 1], caption="VIDEO", color=VIDEO, size=26)),
            camera_button(),
            controls()] + aid_controls(RC)},
        panels(links),
    ]
    write("scenes/GamePlayNewP.json", {
        "comment": "The route mode: one route level per load, chosen by CurrentLevelP, with the car chosen by vehicle.",
        "materials": {"SkyDriving": {"shader": "sky", "color": [0.50, 0.72, 0.96, 1], "floats": {"_Rotation": 0}},
                      **prop_materials(), **surface_materials()},
        "settings": {"sky": "SkyDriving", "ambientMode": "gradient", "ambientColor": [0.58, 0.60, 0.66, 1],
                     "lightDirection": [-0.4, -1.0, 0.5]},
        "objects": objects}, HERE)
