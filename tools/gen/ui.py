"""Builders for the driving screens' UI: rects, labels, buttons, icons and
panels, with clicks going to the game controller unless told otherwise."""
from .kit import comp, rect_ui

GM = "GameController"
VEH = "GameData/Vehicles/Vehicle%d"
# The backing of the HUD boxes (level, chances, tries) on every driving screen.
DARK = (0.06, 0.09, 0.16, 0.78)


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


def plate_caption(o, omin=(-64, -36), omax=(64, -6), anchor=None):
    """Stands an icon's caption on a dark plate (under the icon unless told
    where): over sky, snow or a pale road a bare caption cannot be read."""
    rect = {"offsetMin": list(omin), "offsetMax": list(omax)}
    if anchor:
        rect.update(anchorMin=list(anchor), anchorMax=list(anchor))
    o["patch"]["Caption"]["components"] += [comp("UiRect", **rect),
                                            comp("Image", color=[0.06, 0.09, 0.16, 0.7], cornerRadius=10)]
    return o


def hold(name, symbol, amin, omin, omax, color, size=64):
    return ui(name, amin, amin, omin, omax,
              [comp("Image", color=list(color), cornerRadius=24), comp("HoldButton")],
              [label("Symbol", symbol, [0, 0], [1, 1], [0, 0], [0, 0], size=size)])


def promo_row(promos, press=click):
    """The five promotion buttons; press(method) makes a button's click (the
    parking controller's unless told otherwise)."""
    # One short word each, as on the route panels: "OFFROAD" filled its button edge to edge.
    names = ("BUS", "TRUCK", "POLICE", "JEEP", "TAXI")
    kids = [label("Caption", "MORE GAMES", [0.5, 0], [0.5, 0], [-200, 118], [200, 150], size=24, color=(0.8, 0.85, 1, 1))]
    for k, slot in enumerate("ABCDE"):
        kids.append(icon("Promo" + slot, names[k], -250 + 125 * k, 66, [press("promoSlot" + slot)],
                         [0.5, 0], caption="", w=108, color=(0.30, 0.22, 0.60, 1), size=19))
    return ui("Promos", [0, 0], [1, 0], [0, 0], [0, 160], children=kids)


def panel(name, title, children, active=False, title_color=None, extra=(), card_size=None):
    patch = {"Card/Title": {"components": [comp("Label", text=title, **({"color": title_color} if title_color else {}))]},
             "Card": {"children": children}}
    if card_size:
        w, h = card_size
        patch["Card"]["components"] = [rect_ui([0.5, 0.5], [0.5, 0.5], [-w / 2, -h / 2], [w / 2, h / 2])]
    o = {"prefab": "prefabs/ui/panel", "name": name, "patch": patch}
    if extra:
        o["components"] = list(extra)
    if not active:
        o["active"] = False
    return o




def choice(name, text, x, y, clicks):
    """A control-type option of a pause panel; its Picked face shows while
    that control type is in force (see choice_marks)."""
    b = button(name, text, x, y, clicks, w=150, size=22, color=(0.25, 0.3, 0.42, 1))
    b["children"] = [ui("Picked", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[1, 0.84, 0.25, 1], cornerRadius=22)], [
        label("T", "\u2714" + text, [0, 0], [1, 1], [2, 4], [-2, -4], size=20, color=(0.12, 0.1, 0.02, 1))], active=False)]
    return b


def choice_marks(card):
    """What shows the picked face of the Wheel and Buttons choices under card."""
    return comp("ControlTypeMarks", steeringmark=card + "Wheel/Picked", buttonsmark=card + "Buttons/Picked")


STAR_LIT = (1, 0.84, 0.2, 1)


def result_rows(top, cash=True):
    """A completion card's result: three stars whose top edge is `top` on the
    card, the time (beside the cash, or centred without it) under them, and a
    hidden "NEW BEST!" under that; RunResult fills them."""
    c = [0.5, 0.5]
    rows = [label("Star%d" % k, "\u2605", c, c, [-250 + 100 * k, top - 80], [-150 + 100 * k, top], size=68, color=STAR_LIT)
            for k in (1, 2, 3)]
    if cash:
        rows += [label("Time", "TIME 0:00", c, c, [-380, top - 137], [-20, top - 89]),
                 label("Cash", "+0 CASH", c, c, [20, top - 137], [380, top - 89], color=(0.4, 1, 0.5, 1))]
    else:
        rows.append(label("Time", "TIME 0:00", c, c, [-250, top - 137], [250, top - 89]))
    rows.append(label("NewBest", "NEW BEST!", c, c, [-200, top - 175], [200, top - 141], size=26, color=STAR_LIT, active=False))
    return rows


def run_result(card, controls, not_while, cash=True):
    """The RunResult component behind result_rows() on the card at path `card`
    (ending in "/"): the time runs while `controls` shows and none of
    `not_while` does."""
    fields = dict(drivingcontrols=controls, notwhile=list(not_while), stars=[card + "Star%d" % k for k in (1, 2, 3)],
                  timetext=card + "Time", newbest=card + "NewBest")
    if cash:
        fields["cashtext"] = card + "Cash"
    return comp("RunResult", **fields)
