"""Builders for the driving screens' UI: rects, labels, buttons, icons and
panels, with clicks going to the game controller unless told otherwise."""
from .kit import comp, rect_ui

GM = "GameController"
VEH = "GameData/Vehicles/Vehicle%d"


def ui(name, amin, amax, omin, omax, comps=(), children=(), active=True):
    o = {"name": name, "components": [rect_ui(amin, amax, omin, omax)] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, text, amin, amax, omin, omax, size=34, color=(1, 1, 1, 1), bold=True, align="center", active=True):
    return ui(name, amin, amax, omin, omax, [comp("Label", text=text, fontSize=size, color=list(color), bold=bold, align=align)],
              active=active)


def click(method, target=GM, component="GameManager", arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, text, cx, cy, clicks, w=280, h=88, color=(0.14, 0.56, 0.96, 1), amin=(0.5, 0.5), amax=None, active=True, size=None,
           cancel=False):
    o = {"prefab": "prefabs/ui/button", "name": name,
         "components": [rect_ui(amin, amax or amin, [cx - w / 2, cy - h / 2], [cx + w / 2, cy + h / 2]),
                        comp("Image", color=list(color)), comp("Button", onClick=clicks, **({"cancel": True} if cancel else {}))],
         "patch": {"Text": {"components": [comp("Label", text=text, **({"fontSize": size} if size else {}))]}}}
    if not active:
        o["active"] = False
    return o


def icon(name, symbol, cx, cy, clicks, amin, caption="", w=104, color=(0.10, 0.14, 0.22, 0.85), active=True, size=56,
         cancel=False):
    o = {"prefab": "prefabs/ui/icon_button", "name": name,
         "components": [rect_ui(amin, amin, [cx - w / 2, cy - w / 2], [cx + w / 2, cy + w / 2]),
                        comp("Image", color=list(color)), comp("Button", onClick=clicks, **({"cancel": True} if cancel else {}))],
         "patch": {"Icon": {"components": [comp("Label", text=symbol, fontSize=size)]},
                   "Caption": {"components": [comp("Label", text=caption, fontSize=20)]}}}
    if not active:
        o["active"] = False
    return o


def hold(name, symbol, amin, omin, omax, color, size=64):
    return ui(name, amin, amin, omin, omax,
              [comp("Image", color=list(color), cornerRadius=24), comp("HoldButton")],
              [label("Symbol", symbol, [0, 0], [1, 1], [0, 0], [0, 0], size=size)])


def promo_row(promos):
    names = ("City Bus", "Truck Cargo", "Police Chase", "Offroad Jeep", "Taxi Driver")
    kids = [label("Caption", "MORE GAMES", [0.5, 0], [0.5, 0], [-200, 118], [200, 150], size=24, color=(0.8, 0.85, 1, 1))]
    for k, slot in enumerate("ABCDE"):
        kids.append(icon("Promo" + slot, names[k].split()[0].upper(), -250 + 125 * k, 66, [click("promoSlot" + slot)],
                         [0.5, 0], caption="", w=108, color=(0.30, 0.22, 0.60, 1), size=19))
    return ui("Promos", [0, 0], [1, 0], [0, 0], [0, 160], children=kids)


def panel(name, title, children, active=False, title_color=None):
    patch = {"Card/Title": {"components": [comp("Label", text=title, **({"color": title_color} if title_color else {}))]},
             "Card": {"children": children}}
    o = {"prefab": "prefabs/ui/panel", "name": name, "patch": patch}
    if not active:
        o["active"] = False
    return o




def driving_controls(gear_buttons):
    """The on-screen driving controls: the touch arrows or the steering wheel
    bottom left, the pedals bottom right, and the scene's gear buttons."""
    return ui("Controls", [0, 0], [1, 1], [0, 0], [0, 0],
              [comp("MobileDrivingControls", gasButton="DrivingUI/Controls/Pedals/Gas",
                    brakeButton="DrivingUI/Controls/Pedals/Brake",
                    leftButton="DrivingUI/Controls/TouchLayout/Left", rightButton="DrivingUI/Controls/TouchLayout/Right",
                    touchLayout="DrivingUI/Controls/TouchLayout", steeringLayout="DrivingUI/Controls/SteeringLayout")], [
        ui("TouchLayout", [0, 0], [0, 0], [0, 0], [420, 240], children=[
            hold("Left", "\u25c0", [0, 0], [32, 32], [182, 182], (0.10, 0.14, 0.22, 0.8)),
            hold("Right", "\u25b6", [0, 0], [206, 32], [356, 182], (0.10, 0.14, 0.22, 0.8))]),
        # The wheel turns under the finger; the mark on its rim shows the turn.
        ui("SteeringLayout", [0, 0], [0, 0], [24, 24], [284, 284],
           [comp("Image", color=[0.10, 0.12, 0.16, 0.85], cornerRadius=130),
            comp("SteeringWheel", controls="DrivingUI/Controls", wheel="DrivingUI/Controls/SteeringLayout/Rim",
                 mark="DrivingUI/Controls/SteeringLayout/Mark", maxAngle=135, returnSpeed=540)], [
            ui("Rim", [0, 0], [1, 1], [26, 26], [-26, -26], [comp("Image", color=[0.35, 0.38, 0.45, 0.9], cornerRadius=104)]),
            ui("Hub", [0.5, 0.5], [0.5, 0.5], [-38, -38], [38, 38], [comp("Image", color=[0.10, 0.12, 0.16, 1], cornerRadius=38)]),
            ui("Mark", [0.5, 0.5], [0.5, 0.5], [-12, 80], [12, 124], [comp("Image", color=[1.0, 0.75, 0.15, 1], cornerRadius=10)])],
           active=False),
        ui("Pedals", [1, 0], [1, 0], [-420, 0], [0, 300], children=[
            hold("Gas", "\u25b2", [1, 0], [-172, 32], [-32, 262], (0.12, 0.62, 0.28, 0.85), size=56),
            hold("Brake", "\u25a0", [1, 0], [-330, 32], [-196, 162], (0.75, 0.18, 0.14, 0.85), size=48)])] + list(gear_buttons))
