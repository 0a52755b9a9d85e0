#!/usr/bin/env python3
"""The front-end scenes (Splash, MainMenu, carselection, LevelSelection) and
the level button prefab of the level lists."""
from .kit import level_count, repo_path, write_plain
from .vehicles import VEHICLES, handling_figures

HERE = repo_path(__file__)

BLUE = [0.14, 0.56, 0.96, 1]; GREEN = [0.16, 0.72, 0.33, 1]; ORANGE = [0.98, 0.55, 0.1, 1]
RED = [0.86, 0.22, 0.2, 1]; GREY = [0.35, 0.39, 0.47, 1]; PURPLE = [0.55, 0.32, 0.9, 1]
YELLOW = [1, 0.84, 0.25, 1]; DARK = [0.08, 0.11, 0.18, 0.92]; WHITE = [1, 1, 1, 1]

def rect(anchor, center, size, anchor_max=None):
    ax, ay = anchor
    x, y = center; w, h = size
    return {"type": "UiRect", "anchorMin": [ax, ay], "anchorMax": list(anchor_max or anchor),
            "offsetMin": [x - w / 2, y - h / 2], "offsetMax": [x + w / 2, y + h / 2]}

def stretch(l=0, b=0, r=0, t=0):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [l, b], "offsetMax": [-r, -t]}

def click(target, comp, method, arg=None):
    b = {"target": target, "component": comp, "method": method}
    if arg is not None: b["arg"] = arg
    return b

def button(name, text, anchor, center, size, clicks, color=BLUE, font=36, active=True, children=None, interactable=True, cancel=False):
    """cancel: the screen's way back, pressed by Escape or a gamepad's B."""
    b = {"type": "Button", "onClick": clicks, "interactable": interactable}
    if cancel: b["cancel"] = True
    o = {"prefab": "prefabs/ui/button", "name": name,
         "components": [rect(anchor, center, size), {"type": "Image", "color": color}, b],
         "patch": {"Text": {"components": [{"type": "Label", "text": text, "fontSize": font}]}}}
    if not active: o["active"] = False
    if children: o["children"] = children
    return o

def icon_button(name, icon, caption, anchor, center, clicks, color=BLUE, size=104, icon_font=56, active=True, cancel=False):
    b = {"type": "Button", "onClick": clicks}
    if cancel: b["cancel"] = True
    o = {"prefab": "prefabs/ui/icon_button", "name": name,
         "components": [rect(anchor, center, (size, size)), {"type": "Image", "color": color}, b],
         "patch": {"Icon": {"components": [{"type": "Label", "text": icon, "fontSize": icon_font}]},
                   "Caption": {"components": [{"type": "Label", "text": caption}]}}}
    if not active: o["active"] = False
    return o

def label(name, text, anchor, center, size, font=34, color=WHITE, bold=False, align="center", active=True):
    o = {"prefab": "prefabs/ui/label", "name": name,
         "components": [rect(anchor, center, size), {"type": "Label", "text": text, "fontSize": font, "color": color, "bold": bold, "align": align}]}
    if not active: o["active"] = False
    return o

def image(name, anchor, center, size, color, radius=0, children=None, active=True):
    o = {"name": name, "components": [rect(anchor, center, size), {"type": "Image", "color": color, "cornerRadius": radius}]}
    if children: o["children"] = children
    if not active: o["active"] = False
    return o

def panel(name, title, card_size=(840, 520), children=(), active=False, extra_components=()):
    w, h = card_size
    o = {"prefab": "prefabs/ui/panel", "name": name, "active": active,
         "patch": {"Card": {"components": [rect((0.5, 0.5), (0, 0), card_size)], "children": list(children)},
                   "Card/Title": {"components": [{"type": "Label", "text": title}]}}}
    if extra_components: o["components"] = list(extra_components)
    return o

def loading_panel(name="LoadingPanel"):
    return {"name": name, "active": False,
            "components": [stretch(), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.94]}],
            "children": [label("Text", "LOADING...", (0.5, 0.5), (0, 20), (600, 90), font=60, color=YELLOW, bold=True),
                         label("Hint", "Park carefully: every scratch counts!", (0.5, 0.5), (0, -60), (900, 50), font=28)]}

def canvas(children, name="Canvas", order=0):
    return {"prefab": "prefabs/ui/canvas", "name": name, "components": [{"type": "Canvas", "order": order}], "children": children}

def music():
    return {"name": "BgMusic", "tag": "bgmusic",
            "components": [{"type": "ausiosoundscript"}, {"type": "AudioSource", "clip": "music", "loop": True, "playOnLoad": True}]}

def click_source():
    return {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]}

def camera(pos, rot, fov=55):
    return {"name": "Main Camera", "tag": "MainCamera", "position": pos, "rotation": rot,
            "components": [{"type": "Camera", "fieldOfView": fov, "depth": 0}]}

def light():
    return {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1, "shadows": True}]}

def ground(color=(0.3, 0.33, 0.36, 1), size=120):
    return {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [size, 1, size], "color": list(color), "castShadow": False}]}

def sky_scene(objects, sky_color=(0.42, 0.66, 0.96, 1)):
    return {"materials": {"Sky": {"shader": "sky", "color": list(sky_color), "floats": {"_Rotation": 0}}},
            "settings": {"sky": "Sky", "ambientMode": "gradient", "ambientColor": [0.8, 0.82, 0.88, 1], "lightDirection": [-0.4, -1.0, 0.5]},
            "objects": objects}

def write(name, scene):
    write_plain("scenes/" + name + ".json", scene, HERE)

# ---------------------------------------------------------------- Splash
def splash():
    car = {"prefab": "prefabs/vehicles/model0", "name": "IntroCar", "position": [-14, 0, 0], "rotation": [0, 90, 0],
           "components": [{"type": "Animator", "enabled": False, "defaultState": "intro", "states": [
               {"name": "intro", "loop": False, "tracks": [{"target": "", "keys": [
                   {"time": 0.0, "position": [-14, 0, 0], "rotation": [0, 90, 0]},
                   {"time": 2.6, "position": [0, 0, 0], "rotation": [0, 90, 0]},
                   {"time": 3.6, "position": [0, 0, 0], "rotation": [0, 215, 0]}]}]}]}]}
    road = {"name": "Road", "position": [0, 0.01, 0], "components": [{"type": "MeshRenderer", "mesh": "box", "size": [60, 0.02, 5], "color": [0.16, 0.17, 0.19, 1], "castShadow": False}]}
    policy = panel("PolicyPanel", "PRIVACY POLICY", (900, 520), active=True, children=[
        label("Line1", "Welcome to Curbside!", (0.5, 1), (0, -140), (820, 50), font=32, bold=True),
        label("Line2", "The game keeps your progress on this device", (0.5, 1), (0, -200), (820, 44), font=28),
        label("Line3", "and shows ads. Please read our privacy policy", (0.5, 1), (0, -244), (820, 44), font=28),
        label("Line4", "and accept it to start playing.", (0.5, 1), (0, -288), (820, 44), font=28),
        button("ViewPolicy", "READ POLICY", (0.5, 0), (-190, 90), (320, 96), [click("Splash", "splashcontroller", "viewpermissions")], color=GREY, font=32),
        button("Accept", "ACCEPT", (0.5, 0), (190, 90), (320, 96), [click("Splash", "splashcontroller", "acceptpermission")], color=GREEN, font=36)])
    ui = canvas([
        label("Title", "CURBSIDE", (0.5, 1), (0, -150), (900, 130), font=110, color=YELLOW, bold=True),
        label("Subtitle", "PARKING  &  DRIVING", (0.5, 1), (0, -240), (900, 60), font=40, bold=True),
        label("Loading", "Loading...", (0.5, 0), (0, 70), (600, 50), font=30),
        policy])
    objs = [camera([0, 2.6, -9.5], [8, 0, 0]), light(), ground((0.36, 0.52, 0.3, 1)), road, car, music(),
            {"name": "Ads", "components": [{"type": "AdServiceSetup", "AppID": "ca-app-pub-curbside~0001",
                "TopBannerLeftID": "banner-top-left", "TopBannerRightID": "banner-top-right",
                "BottomBannerLeftID": "banner-bottom-left", "BottomBannerRightID": "banner-bottom-right",
                "IntersID": "interstitial-main", "RewardedID": "rewarded-main", "VideoNetworkID": "video-4000001"}]},
            {"name": "Splash", "components": [{"type": "splashcontroller", "policypannel": "Canvas/PolicyPanel", "caranim": "IntroCar"}]},
            ui]
    write("Splash", sky_scene(objs))

# ---------------------------------------------------------------- MainMenu
GIFTS = [("Gift0", "WATCH OUR CHANNEL   +1000", RED), ("Gift1", "LIKE OUR PAGE   +1000", BLUE),
         ("Gift2", "VISIT OUR STORE   +1000", GREEN), ("Gift3", "SHARE THE GAME   +1000", PURPLE)]
DAYS = [2500, 3500, 4000, 5500, 6950, 7900]
PROMOS = [("PromoA", "CITY BUS 3D", [0.9, 0.5, 0.1, 1]), ("PromoB", "TRUCK CARGO", [0.2, 0.55, 0.9, 1]),
          ("PromoC", "POLICE CHASE", [0.2, 0.3, 0.75, 1]), ("PromoD", "OFFROAD JEEP", [0.35, 0.6, 0.2, 1]),
          ("PromoE", "TAXI DRIVER", [0.95, 0.75, 0.1, 1])]

def main_menu():
    M = "MenuController"
    C = "Canvas/"
    def ctl(method, arg=None): return click(M, "MainMenuController", method, arg)
    def switch(path): return click(path, "PanelSwitch", "Switch")

    promo_card = lambda name, title, sub, color, active: image(name, (1, 0.5), (-180, 60), (300, 190), color, 24, active=active, children=[
        label("Tag", "NEW GAME", (0.5, 1), (0, -28), (280, 36), font=24, color=YELLOW, bold=True),
        label("Name", title, (0.5, 0.5), (0, 4), (290, 60), font=30, bold=True),
        label("Sub", sub, (0.5, 0), (0, 34), (290, 36), font=19)])

    main = {"name": "MainPanel", "components": [stretch()], "children": [
        # Wide enough for the most cash the store can hold (2147483647).
        image("CashBox", (0.5, 1), (0, -40), (380, 60), DARK, 30, children=[
            image("Coin", (0, 0.5), (30, 0), (40, 40), YELLOW, 20, children=[label("S", "$", (0.5, 0.5), (0, 0), (40, 40), font=28, color=[0.4, 0.25, 0, 1], bold=True)]),
            {"name": "Cash", "components": [rect((0.5, 0.5), (24, 0), (290, 56)), {"type": "Label", "text": "0", "fontSize": 36, "bold": True, "color": WHITE}]}]),
        label("Title", "CURBSIDE", (0.5, 1), (0, -125), (700, 100), font=86, color=YELLOW, bold=True),
        button("Play", "PLAY", (0, 0.5), (230, 110), (340, 116), [ctl("Play")], color=GREEN, font=52),
        button("Levels", "LEVELS", (0, 0.5), (230, -20), (340, 96), [ctl("levels")], color=BLUE, font=38),
        button("Modes", "GAME MODES", (0, 0.5), (230, -135), (340, 96), [switch(C + "MainPanel/Modes")], color=PURPLE, font=36),
        promo_card("Truck", "TRUCK DRIVER", "Haul cargo uphill", [0.85, 0.35, 0.15, 1], True),
        promo_card("Car", "CITY PARKING", "Tight spots, big city", [0.15, 0.45, 0.8, 1], False),
        icon_button("Daily", "★", "DAILY", (0.5, 0), (-490, 108), [switch(C + "MainPanel/Daily")], color=ORANGE),
        icon_button("FreeCash", "$", "FREE CASH", (0.5, 0), (-350, 108), [ctl("FreeMoneyButton"), switch(C + "MainPanel/FreeCash")], color=GREEN),
        icon_button("Video", "▶", "+200", (0.5, 0), (-210, 108), [ctl("ShowAdFun")], color=RED),
        icon_button("Settings", "⚙", "SETTINGS", (0.5, 0), (-70, 108), [ctl("setting")], color=GREY),
        icon_button("Rate", "♥", "RATE US", (0.5, 0), (70, 108), [ctl("rateus")], color=[0.9, 0.3, 0.5, 1]),
        icon_button("More", "+", "MORE", (0.5, 0), (210, 108), [ctl("moregames")], color=BLUE),
        icon_button("Privacy", "i", "PRIVACY", (0.5, 0), (350, 108), [ctl("privacy")], color=GREY),
        icon_button("Exit", "✕", "EXIT", (0.5, 0), (490, 108), [ctl("exit")], color=RED, cancel=True)]}
    # switches set after the panels exist
    main["children"][4]["components"].append({"type": "PanelSwitch", "show": [C + "ModePanel"]})
    main["children"][7]["components"].append({"type": "PanelSwitch", "show": [C + "DailyPanel"]})
    main["children"][8]["components"].append({"type": "PanelSwitch", "show": [C + "FreeMoneyPanel"]})

    def toggle(name, caption, y, method, on_name, off_name):
        return [label(name + "Caption", caption, (0.5, 1), (-200, y), (300, 60), font=36, bold=True, align="left"),
                button(name, "", (0.5, 1), (170, y), (200, 80), [ctl(method)], color=GREY, children=[
                    image(on_name, (0.5, 0.5), (0, 0), (200, 80), GREEN, 22, children=[label("T", "ON", (0.5, 0.5), (0, 0), (180, 70), font=36, bold=True)]),
                    image(off_name, (0.5, 0.5), (0, 0), (200, 80), RED, 22, active=False, children=[label("T", "OFF", (0.5, 0.5), (0, 0), (180, 70), font=36, bold=True)])])]
    # The picked option turns solid yellow with a tick: it must read as the
    # choice, not as a button that cannot be pressed.
    glow = lambda name, text: image(name, (0.5, 0.5), (0, 0), (250, 96), YELLOW, 22, active=False, children=[
        label("T", "✔ " + text, (0.5, 0.5), (0, 0), (240, 86), font=34, color=[0.12, 0.1, 0.02, 1], bold=True)])
    settings = panel("SettingsPanel", "SETTINGS", (840, 640), children=
        toggle("Music", "MUSIC", -150, "musiconoff", "MusicOn", "MusicOff") +
        toggle("Sound", "SOUND", -250, "soundonoff", "SoundOn", "SoundOff") + [
        label("ControlCaption", "DRIVE WITH", (0.5, 1), (0, -335), (500, 50), font=32, bold=True),
        button("Steering", "WHEEL", (0.5, 1), (-140, -415), (250, 96), [ctl("steeringcontrol")], color=BLUE, font=34, children=[glow("SteeringGlow", "WHEEL")]),
        button("LeftRight", "BUTTONS", (0.5, 1), (140, -415), (250, 96), [ctl("leftrightcontrol")], color=BLUE, font=34, children=[glow("LeftRightGlow", "BUTTONS")]),
        button("Close", "DONE", (0.5, 0), (0, 62), (260, 84), [ctl("closesetting")], color=GREEN, cancel=True)])
    exitp = panel("ExitPanel", "LEAVING ALREADY?", (760, 400), children=[
        label("Question", "Do you want to quit the game?", (0.5, 0.5), (0, 20), (700, 60), font=34),
        button("Yes", "YES", (0.5, 0), (-170, 80), (280, 96), [ctl("exityes")], color=RED),
        button("No", "NO", (0.5, 0), (170, 80), (280, 96), [ctl("exitno")], color=GREEN, cancel=True)])
    # A taken gift's button hides and uncovers its claimed face beneath.
    gifts = []
    for i, (n, t, c) in enumerate(GIFTS):
        gifts.append(image("Claimed%d" % i, (0.5, 1), (0, -150 - 92 * i), (620, 80), [0.16, 0.21, 0.3, 1], 22, children=[
            label("T", "✔  " + t.split("  ")[0] + ": CLAIMED", (0.5, 0.5), (0, 0), (600, 70), font=28, bold=True, color=[0.6, 0.9, 0.65, 1])]))
        gifts.append(button(n, t, (0.5, 1), (0, -150 - 92 * i), (620, 80), [ctl("FreeMoney", i)], color=c, font=32))
    freep = panel("FreeMoneyPanel", "FREE CASH", (840, 620), children=gifts + [
        label("Note", "Each gift can be collected once.", (0.5, 0), (0, 122), (700, 40), font=26, color=[0.8, 0.85, 0.95, 1]),
        label("AllClaimed", "All gifts collected. Come back for the daily reward!", (0.5, 0), (0, 122), (760, 40), font=26,
              color=YELLOW, bold=True, active=False),
        button("Close", "CLOSE", (0.5, 0), (0, 60), (260, 80), [switch(C + "FreeMoneyPanel/Card/Close")], color=GREY, cancel=True)])
    freep["patch"]["Card"]["children"][-1]["components"].append({"type": "PanelSwitch", "hide": [C + "FreeMoneyPanel"]})
    dayx = lambda i: -345 + 138 * i
    day_cards = [image("DayCard%d" % (i + 1), (0.5, 0.5), (dayx(i), -10), (124, 170), [0.2, 0.25, 0.36, 1], 18, children=[
        label("Day", "DAY %d" % (i + 1), (0.5, 1), (0, -28), (120, 40), font=26, bold=True, color=YELLOW),
        label("Amount", str(d), (0.5, 0.5), (0, -4), (120, 44), font=32, bold=True),
        # Shown once the day is taken: a green face with a tick over the card.
        image("Claimed", (0.5, 0.5), (0, 0), (124, 170), [0.08, 0.36, 0.16, 1], 18, active=False, children=[
            label("Day", "DAY %d" % (i + 1), (0.5, 1), (0, -28), (120, 40), font=26, bold=True, color=[0.8, 1, 0.85, 1]),
            label("Tick", "✔", (0.5, 0.5), (0, -4), (120, 56), font=44, bold=True, color=[0.45, 1, 0.55, 1]),
            label("T", "CLAIMED", (0.5, 0), (0, 30), (120, 32), font=20, bold=True, color=[0.8, 1, 0.85, 1])])])
        for i, d in enumerate(DAYS)]
    day_buttons = [button("Day%d" % (i + 1), "CLAIM", (0.5, 0.5), (dayx(i), -72), (124, 64), [click(C + "DailyPanel", "Timer24hrs", "ClaimReward")], color=GREEN, font=28, active=False) for i in range(6)]
    dailyp = panel("DailyPanel", "DAILY REWARD", (920, 600), children=[
        {"name": "Status", "components": [rect((0.5, 1), (0, -130), (800, 56)), {"type": "Label", "text": "", "fontSize": 38, "bold": True, "color": WHITE}]},
        {"name": "Countdown", "components": [rect((0.5, 1), (0, -185), (600, 50)), {"type": "Label", "text": "", "fontSize": 34, "color": [0.7, 0.9, 1, 1]}]}] + day_cards + day_buttons + [
        {"name": "Claimed", "components": [rect((0.5, 0), (-130, 62), (560, 50)), {"type": "Label", "text": "", "fontSize": 30, "bold": True, "color": [0.45, 1, 0.55, 1]}]},
        button("Close", "CLOSE", (0.5, 0), (300, 62), (240, 80), [switch(C + "DailyPanel/Card/Close")], color=GREY, cancel=True)],
        extra_components=[{"type": "Timer24hrs", "txt_timer": C + "DailyPanel/Card/Status", "txt_timer1": C + "DailyPanel/Card/Countdown",
                           "buttons": [C + "DailyPanel/Card/Day%d" % (i + 1) for i in range(6)],
                           "claimmarks": [C + "DailyPanel/Card/DayCard%d/Claimed" % (i + 1) for i in range(6)],
                           "claimedtext": C + "DailyPanel/Card/Claimed"}])
    dailyp["patch"]["Card"]["children"][-1]["components"].append({"type": "PanelSwitch", "hide": [C + "DailyPanel"]})
    def mc(method): return click(C + "ModePanel", "Mode_Controller", method)
    promo_icons = [button(n, t, (0.5, 0), (250, 150), (300, 110), [mc("promoSlot" + n[-1])], color=c, font=30, active=(n == "PromoA")) for n, t, c in PROMOS]
    modep = panel("ModePanel", "CHOOSE A MODE", (1000, 600), children=[
        button("Mode1", "PARKING MISSION", (0.5, 1), (-240, -210), (420, 150), [mc("Modebtn1")], color=GREEN, font=30),
        button("Mode2", "PRECISION PARKING", (0.5, 1), (240, -210), (420, 150), [mc("Modebtn2")], color=ORANGE, font=30),
        label("MoreCaption", "MORE GAMES", (0.5, 0), (250, 232), (300, 40), font=26, bold=True, color=YELLOW),
        button("Back", "BACK", (0.5, 0), (-240, 150), (280, 96), [mc("backbtn")], color=GREY, cancel=True)] + promo_icons,
        extra_components=[{"type": "Mode_Controller", "promoIconA": C + "ModePanel/Card/PromoA", "promoIconB": C + "ModePanel/Card/PromoB",
                           "promoIconC": C + "ModePanel/Card/PromoC", "promoIconD": C + "ModePanel/Card/PromoD", "promoIconE": C + "ModePanel/Card/PromoE"}])
    ui = canvas([main, settings, exitp, freep, dailyp, modep, loading_panel()])
    show_car = {"name": "Showroom", "position": [0.6, 0, 0],
                "components": [{"type": "ModelTurntable", "degreesPerSecond": 20, "models": ["Showroom/Car%d" % i for i in range(len(PRICES))]}],
                "children": [{"prefab": "prefabs/vehicles/model%d" % i, "name": "Car%d" % i, "active": i == 0} for i in range(len(PRICES))]}
    stage = {"name": "Stage", "position": [0.6, 0.02, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [6.5, 0.04, 6.5], "color": [0.5, 0.53, 0.6, 1], "castShadow": False}]}
    objs = [camera([0, 2.3, -8.5], [10, 0, 0]), light(), ground((0.3, 0.45, 0.3, 1)), stage, show_car, music(), click_source(),
            {"name": "ANR", "components": [{"type": "ANRScript"}]},
            {"name": M, "components": [{"type": "MainMenuController", "exitpannel": C + "ExitPanel", "settingpannel": C + "SettingsPanel",
                "loadingpannel": C + "LoadingPanel", "truck": C + "MainPanel/Truck", "car": C + "MainPanel/Car",
                "musicon": C + "SettingsPanel/Card/Music/MusicOn", "musicoff": C + "SettingsPanel/Card/Music/MusicOff",
                "soundon": C + "SettingsPanel/Card/Sound/SoundOn", "soundoff": C + "SettingsPanel/Card/Sound/SoundOff",
                "steeringglow": C + "SettingsPanel/Card/Steering/SteeringGlow", "leftrightglow": C + "SettingsPanel/Card/LeftRight/LeftRightGlow",
                "mainpannel": C + "MainPanel", "soundsource": "Click", "total_cash": C + "MainPanel/CashBox/Cash",
                "FreeMoneyButtons": [C + "FreeMoneyPanel/Card/Gift%d" % i for i in range(4)],
                "giftsleft": C + "FreeMoneyPanel/Card/Note", "giftsallclaimed": C + "FreeMoneyPanel/Card/AllClaimed"}]},
            ui]
    write("MainMenu", sky_scene(objs))

# ---------------------------------------------------------------- carselection
PRICES = [0, 1500, 3000, 5000, 8000, 12000]
def car_selection():
    G = "GarageController"; C = "Canvas/"
    def gb(arg): return click(G, "Gun_Selection", "Button_Click", arg)
    models = [{"prefab": "prefabs/vehicles/model%d" % i, "name": "Model%d" % i, "active": i == 0} for i in range(6)]
    table = {"name": "Turntable", "components": [{"type": "ModelTurntable", "degreesPerSecond": 28}], "children": models}
    stage = {"name": "Stage", "position": [0, 0.02, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [6.5, 0.04, 6.5], "color": [0.45, 0.48, 0.55, 1], "castShadow": False}]}
    wall = {"name": "BackWall", "position": [0, 4, 9], "components": [{"type": "MeshRenderer", "mesh": "box", "size": [40, 8, 0.2], "color": [0.22, 0.25, 0.3, 1], "castShadow": False}]}
    nocash = panel("NoCashPanel", "NOT ENOUGH CASH", (800, 420), children=[
        label("Line1", "Finish levels or collect rewards", (0.5, 0.5), (0, 40), (740, 50), font=32),
        label("Line2", "in the main menu to earn more.", (0.5, 0.5), (0, -10), (740, 50), font=32),
        button("Ok", "OK", (0.5, 0), (0, 80), (260, 92), [gb("ok")], color=GREEN, cancel=True)])
    ui = canvas([
        button("Back", "BACK", (0, 1), (110, -110), (180, 80), [gb("back")], color=GREY, font=32, cancel=True),
        label("Title", "GARAGE", (0.5, 1), (0, -60), (500, 80), font=60, color=YELLOW, bold=True),
        image("CashBox", (1, 1), (-200, -60), (360, 64), DARK, 32, children=[
            image("Coin", (0, 0.5), (32, 0), (42, 42), YELLOW, 21, children=[label("S", "$", (0.5, 0.5), (0, 0), (42, 42), font=28, color=[0.4, 0.25, 0, 1], bold=True)]),
            {"name": "Cash", "components": [rect((0.5, 0.5), (24, 0), (280, 60)), {"type": "Label", "text": "0", "fontSize": 36, "bold": True}]}]),
        icon_button("Left", "◀", "", (0, 0.5), (100, 0), [gb("left")], color=BLUE, size=120),
        icon_button("Right", "▶", "", (1, 0.5), (-100, 0), [gb("right")], color=BLUE, size=120),
        label("Name", "", (0.5, 1), (0, -132), (600, 64), font=46, bold=True),
        # One slot under the name: the price of a locked car, or "OWNED".
        image("PriceBox", (0.5, 1), (0, -205), (420, 70), DARK, 35, children=[
            {"name": "PriceBadge", "components": [rect((0, 0.5), (70, 0), (110, 50)), {"type": "Image", "color": ORANGE, "cornerRadius": 25}],
             "children": [label("T", "PRICE", (0.5, 0.5), (0, 0), (110, 50), font=24, bold=True)]},
            {"name": "Price", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [70, 3], "offsetMax": [-16, -3]},
                                             {"type": "Label", "text": "0", "fontSize": 38, "bold": True, "color": YELLOW}]}]),
        image("OwnedTag", (0.5, 1), (0, -205), (300, 64), GREEN, 32, active=False, children=[
            label("T", "✔ OWNED", (0.5, 0.5), (0, 0), (280, 60), font=34, bold=True)]),
        image("Stats", (0, 0), (250, 160), (430, 176), DARK, 24, children=sum([[
            label(cap + "Caption", text, (0, 1), (110, -36 - 50 * k), (190, 40), font=20, bold=True, align="left", color=[0.8, 0.85, 0.95, 1]),
            image(cap + "Bar", (0, 1), (314, -36 - 50 * k), (200, 22), [0.22, 0.26, 0.36, 1], 11, children=[
                {"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
                                                {"type": "Image", "color": col, "cornerRadius": 11}]}])]
            for k, (cap, text, col) in enumerate((("Speed", "SPEED", ORANGE), ("Accel", "ACCELERATION", YELLOW), ("Handling", "HANDLING", GREEN)))], [])),
        # Over the car for a moment, clear of the name, price and figures.
        image("WelcomeGift", (0.5, 0.5), (0, 30), (560, 84), GREEN, 42, active=False, children=[
            label("T", "WELCOME GIFT  +500", (0.5, 0.5), (0, 0), (540, 76), font=40, bold=True)]),
        button("Buy", "BUY", (0.5, 0), (0, 80), (300, 100), [click(G, "Gun_Selection", "UnLock_Gun")], color=ORANGE, font=44, active=False),
        button("Next", "NEXT", (1, 0), (-180, 120), (300, 100), [gb("next")], color=GREEN, font=44),
        nocash, loading_panel()])
    objs = [camera([0, 2.6, -9.0], [10, 0, 0], fov=50), light(), ground((0.26, 0.28, 0.32, 1)), wall, stage, table, click_source(),
            {"name": G, "components": [{"type": "Gun_Selection", "guns": ["Turntable/Model%d" % i for i in range(6)], "gun_prices": PRICES,
                "pricetext": C + "PriceBox/Price", "total_cash": C + "CashBox/Cash", "nextBtn": C + "Next", "noCashDialogue": C + "NoCashPanel",
                "Loading_Pannel": C + "LoadingPanel", "btnclick": "Click", "gunprice": C + "PriceBox/PriceBadge", "buybtn": C + "Buy",
                "welcomegift": C + "WelcomeGift"},
                {"type": "GarageCard", "selection": G, "names": [v["name"].upper() for v in VEHICLES],
                 **{k: [handling_figures(v)[k] for v in VEHICLES] for k in ("topspeed", "acceleration", "turning")},
                 "namelabel": C + "Name", "ownedtag": C + "OwnedTag", "pricebox": C + "PriceBox",
                 "speedbar": C + "Stats/SpeedBar/Fill", "accelbar": C + "Stats/AccelBar/Fill", "handlingbar": C + "Stats/HandlingBar/Fill"}]},
            ui]
    write("carselection", sky_scene(objs, (0.3, 0.36, 0.46, 1)))

# ---------------------------------------------------------------- LevelSelection
def level_button(name, number, anchor, center, size, clicks, open_, first, font=40, stars_left=False):
    patch = {"Number": {"components": [{"type": "Label", "text": str(number), "fontSize": font}]},
             "Lock": {"active": not open_},
             "Label": {"components": [{"type": "Label", "text": "Let's Play" if first else ("Play" if open_ else "Locked")}]},
             "PlayMark": {"active": first}}
    if stars_left:
        # On a narrow button the stars would crowd the number: they take the
        # play mark's corner, which a completed level never shows.
        patch["Stars"] = {"components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [8, -30], "offsetMax": [70, -4]},
                                         {"type": "Label", "fontSize": 18, "align": "left"}]}
    return {"prefab": "prefabs/frontend/level_button", "name": name,
            "components": [rect(anchor, center, size), {"type": "Button", "onClick": clicks, "interactable": open_}],
            "patch": patch}

def grid(count, cols, cell, gap, center_y):
    rows = (count + cols - 1) // cols
    w, h = cell; gx, gy = gap
    total_w = cols * w + (cols - 1) * gx; total_h = rows * h + (rows - 1) * gy
    for k in range(count):
        r, c = divmod(k, cols)
        yield k, (-total_w / 2 + w / 2 + c * (w + gx), center_y + total_h / 2 - h / 2 - r * (h + gy))

def level_selection():
    L = "LevelController"; C = "Canvas/"
    def lc(method, arg=None): return click(L, "LevelController", method, arg)
    parking_count, modetwo_count = level_count("GamePlay"), level_count("ModeTwo")
    route_count = level_count("GamePlayNewP")
    parking = [level_button("Level%d" % (k + 1), k + 1, (0.5, 0.5), pos, (196, 104), [lc("Alllevelbtns", k + 1)], k == 0, k == 0)
               for k, pos in grid(parking_count, 5, (196, 104), (22, 16), -60)]
    route = [level_button("Level%d" % (k + 1), k + 1, (0.5, 0.5), pos, (160, 84), [lc("Alllevelbtns2", k + 1)], k == 0, k == 0, font=34,
                          stars_left=True)
             for k, pos in grid(route_count, 6, (160, 84), (18, 10), -60)]
    modetwo = [level_button("Level%d" % (k + 1), k + 1, (0.5, 0.5), pos, (196, 104), [lc("Modetwolevelbtns", k + 1)], k == 0, k == 0)
               for k, pos in grid(modetwo_count, 5, (196, 104), (22, 16), -60)]
    lists = {"ParkingList": parking, "RouteList": route, "ModeTwoList": modetwo}
    tabs = [("ParkingTab", "PARKING", "ParkingList", -240), ("RouteTab", "ROUTE", "RouteList", 0), ("ModeTwoTab", "PRECISION", "ModeTwoList", 240)]
    tab_objs = []
    for name, text, lst, x in tabs:
        others = [C + l for l in lists if l != lst] + [C + t[0] + "/Selected" for t in tabs if t[0] != name]
        b = button(name, text, (0.5, 1), (x, -140), (224, 72), [click(C + name, "PanelSwitch", "Switch")], color=GREY, font=30,
                   children=[image("Selected", (0.5, 0), (0, 4), (190, 8), YELLOW, 4, active=(lst == "ParkingList"))])
        b["components"].append({"type": "PanelSwitch", "show": [C + lst, C + name + "/Selected"], "hide": others})
        tab_objs.append(b)
    list_objs = [{"name": n, "active": n == "ParkingList", "components": [stretch()], "children": ch} for n, ch in lists.items()]
    list_objs[1]["children"].append(button("Continue", "CONTINUE", (1, 1), (-140, -105), (230, 72), [lc("Mode2Fun")], color=ORANGE, font=30))
    ui = canvas([image("TitleBox", (0.5, 1), (0, -55), (560, 80), DARK, 40),
                 label("Title", "SELECT LEVEL", (0.5, 1), (0, -55), (600, 80), font=50, color=YELLOW, bold=True),
                 button("Back", "BACK", (0, 1), (110, -105), (180, 72), [lc("back")], color=GREY, font=32, cancel=True)] + tab_objs + list_objs + [loading_panel()])
    objs = [camera([0, 3, -10], [12, 0, 0]), light(), ground((0.3, 0.45, 0.3, 1)), click_source(),
            {"name": L, "components": [{"type": "LevelController", "loadingpannel": C + "LoadingPanel",
                "Alllevels": [C + "ParkingList/Level%d" % (k + 1) for k in range(parking_count)],
                "Modetwolevels": [C + "RouteList/Level%d" % (k + 1) for k in range(route_count)],
                "modeTwoButtons": [C + "ModeTwoList/Level%d" % (k + 1) for k in range(modetwo_count)], "soundsource": "Click"}]},
            ui]
    write("LevelSelection", sky_scene(objs))

level_prefab = {
    "name": "LevelButton",
    "comment": "A level of a level list. Children by position: 0 number, 1 lock mark, 2 state text, 3 play-next mark, 4 best stars.",
    "components": [{"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-98, -52], "offsetMax": [98, 52]},
                   {"type": "Image", "color": [0.14, 0.5, 0.9, 1], "cornerRadius": 18}, {"type": "Button"}],
    "children": [
        {"name": "Number", "components": [{"type": "UiRect", "anchorMin": [0, 0.4], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, -2]},
                                          {"type": "Label", "text": "1", "fontSize": 40, "bold": True, "color": WHITE}]},
        {"name": "Lock", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
                                        {"type": "Image", "color": [0.05, 0.06, 0.1, 0.62], "cornerRadius": 18}],
         "children": [
             {"name": "Shackle", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-38, -34], "offsetMax": [-18, -12]},
                                                {"type": "Image", "color": [0.85, 0.85, 0.9, 1], "cornerRadius": 9}]},
             {"name": "Body", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-44, -48], "offsetMax": [-12, -26]},
                                             {"type": "Image", "color": [1, 0.78, 0.2, 1], "cornerRadius": 4}]}]},
        {"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.42], "offsetMin": [4, 2], "offsetMax": [-4, 0]},
                                         {"type": "Label", "text": "Locked", "fontSize": 22, "bold": True, "color": [0.95, 0.95, 1, 1]}]},
        {"name": "PlayMark", "active": False, "components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [6, -36], "offsetMax": [36, -6]},
                                                              {"type": "Image", "color": [0.2, 0.85, 0.35, 1], "cornerRadius": 15}],
         "children": [{"name": "Arrow", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [2, 0], "offsetMax": [0, 0]},
                                                       {"type": "Label", "text": "▶", "fontSize": 18, "color": WHITE}]}]},
        {"name": "Stars", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-96, -34], "offsetMax": [-8, -4]},
                                         {"type": "Label", "text": "", "fontSize": 22, "color": YELLOW, "align": "right"}]}]}


def write_frontend():
    write_plain("prefabs/frontend/level_button.json", level_prefab, HERE)
    splash()
    main_menu()
    car_selection()
    level_selection()
