"""The driving aids and views that every driving screen of the parking and
route modes carries: the nitro button and the brake assist beside the
pedals, the camera button with the second view it switches to, the mirrors
that ride on each car (sensors at its nose and tail, a camera and a HUD
frame for each), the action shot's wind overlay and sound, and the loading
overlay's dots and turning car."""
from .kit import comp, r3
from .ui import click, icon, label, plate_caption, ui

CONTROLS = "DrivingUI/Controls"
SECOND_VIEW = "TopDownCamera"


def aid_sounds():
    """Sounds the aids play, for the controller's Sounds folder (the action
    shots of level_props.py play Exclaim)."""
    return [{"name": "Nitro", "components": [comp("AudioSource", clip="nitro", loop=True, volume=0.8)]},
            # The action shot's cry: the confetti burst stands in for a cheer.
            {"name": "Exclaim", "components": [comp("AudioSource", clip="confetti", volume=0.9)]}]


def second_view():
    """The camera button's other view: straight down over the car, nose up the
    screen, which shows the lines of a bay better than the chase view. It
    draws over the driving camera while it is on."""
    return {"name": SECOND_VIEW, "active": False,
            "components": [comp("Camera", fieldOfView=50, depth=1), comp("TopDownCamera", height=18, smoothing=6)]}


def aid_controls(controller):
    """The nitro button and the brake assist, within a thumb's reach of the
    pedals, for the driving display (DrivingUI); controller names the scene
    object holding aid_sounds()."""
    return [
        # Above the gas pedal: slide the thumb up from the pedal to boost.
        ui("Nitro", [1, 0], [1, 0], [-172, 308], [-32, 396],
           [comp("Image", color=[0.10, 0.45, 0.95, 0.88], cornerRadius=24),
            comp("OnpointerDown", nosaudio=controller + "/Sounds/Nitro", Canvasobject=CONTROLS)],
           [label("Symbol", "NOS", [0, 0], [1, 1], [0, 0], [0, 0], size=40)]),
        # Beside the nitro, over the gear button and the brake: held, the car
        # sheds speed softly. Both keep the pedals' column width.
        ui("BrakeAssist", [1, 0], [1, 0], [-328, 308], [-188, 396],
           [comp("Image", color=[0.55, 0.12, 0.55, 0.85], cornerRadius=24), comp("brake")],
           [label("Symbol", "ASSIST", [0, 0], [1, 1], [0, 0], [0, 0], size=26)]),
    ]


def camera_button():
    """The camera button of the driving display: on the left above the
    steering, under the left thumb, where every mode has room (the top rows
    are full of buttons, the level's name and the hints). Its caption stands
    beside it rather than under it, off the steering wheel's rim."""
    o = icon("CameraButton", "\u25c9", 90, 340, [click("camerabtn", "DrivingUI/CameraButton", "camerascript")], [0, 0],
             caption="CAMERA")
    o["components"].append(comp("camerascript", Allcameras=["DriveCamera", SECOND_VIEW]))
    # Beside the button, level with it: under it would be the wheel's rim.
    plate_caption(o, (8, -16), (120, 16), anchor=(1, 0.5))
    return o


def action_wind():
    """The wind streaks blown across the screen during an action shot."""
    streaks = [ui("Streak%d" % k, [0, y], [1, y], [x0, -2 - k % 2], [x1, 2 + k % 2],
                  [comp("Image", color=[1, 1, 1, 0.30 + 0.08 * (k % 3)], cornerRadius=3)])
               for k, (y, x0, x1) in enumerate(((0.82, 80, -640), (0.74, 420, -120), (0.63, 160, -520),
                                                 (0.52, 560, -60), (0.41, 60, -700), (0.33, 380, -260)))]
    return ui("ActionWind", [0, 0], [1, 1], [0, 0], [0, 0], children=streaks, active=False)


def loading_indicator():
    """Three dots and a turning car for the loading overlay."""
    dots = [ui("Dot%d" % k, [0.5, 0.5], [0.5, 0.5], [-50 + 40 * k - 12, -88], [-50 + 40 * k + 12, -64],
               [comp("Image", color=[1, 1, 1, 1], cornerRadius=12)]) for k in range(3)]
    car = ui("Car", [0.5, 0.5], [0.5, 0.5], [-40, 70], [40, 150], [comp("lodingcarrotat")], [
        ui("Body", [0.5, 0.5], [0.5, 0.5], [-34, -16], [34, 16], [comp("Image", color=[0.9, 0.2, 0.15, 1], cornerRadius=10)]),
        ui("Cabin", [0.5, 0.5], [0.5, 0.5], [-16, 8], [18, 28], [comp("Image", color=[0.2, 0.25, 0.35, 1], cornerRadius=6)])])
    holder = ui("Dots", [0, 0], [1, 1], [0, 0], [0, 0],
                [comp("dotscript", d1="Panels/LoadingPanel/Dots/Dot0", d2="Panels/LoadingPanel/Dots/Dot1",
                      d3="Panels/LoadingPanel/Dots/Dot2")], dots)
    return [holder, car]


def mirror_frame(name, corner, frame_min, frame_max, texture, caption, active=True):
    """A mirror's frame in an upper corner: wide and low like a real mirror,
    the whole of it picture, with its name on a small tag over the top-left
    of the picture so that no caption row eats into it."""
    return ui(name, corner, corner, frame_min, frame_max,
              [comp("Image", color=[0.06, 0.09, 0.16, 0.92], cornerRadius=12)], [
                  ui("Picture", [0, 0], [1, 1], [6, 6], [-6, -6], [comp("Image", texture=texture)]),
                  ui("Tag", [0, 1], [0, 1], [6, -32], [26 + 13 * len(caption), -6],
                     [comp("Image", color=[0.06, 0.09, 0.16, 0.8], cornerRadius=8)],
                     [label("Caption", caption, [0, 0], [1, 1], [0, 0], [0, 0], size=18, color=(1, 0.85, 0.3, 1))])],
              active=active)


# Both mirrors share one place under the header rows, above the clusters of
# controls on either side.
MIRROR_TOP, MIRROR_BOTTOM, MIRROR_WIDTH = -220, -316, 250


def mirror(name, caption, texture, corner, frame_min, frame_max, lens_pos, lens_yaw):
    """One mirror view of a car: a small screen of its own (shown by its sensor)
    with the camera that fills it, which rides on the car."""
    return {"name": name, "active": False,
            "components": [comp("Canvas", order=3, referenceSize=[1280, 720]),
                           comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0])],
            "children": [
                mirror_frame("Frame", corner, frame_min, frame_max, texture, caption),
                {"name": "Lens", "position": r3(lens_pos), "rotation": [8, lens_yaw, 0],
                 "components": [comp("Camera", fieldOfView=70, depth=2, targetTexture=texture)]}]}


def sensor(name, script, field, view, z, length, width):
    """A sensor volume on a car's nose or tail, with its own kinematic body so
    what it senses is told to it and not to the car."""
    return {"name": name, "position": r3([0, 0, z]),
            "components": [comp(script, **{field: view}), comp("RigidBody", kinematic=True, useGravity=False),
                           comp("BoxCollider", size=r3([width, 0.9, length]), center=[0, 0.75, 0], trigger=True)]}


def mirrors(path, v):
    """Children for the car at path: front and rear sensors reaching 3 m out
    and the two mirror views, the front one at the top left under the level
    and tries boxes, the rear one at the top right under the buttons: clear of
    the road ahead in the middle and of the nitro and assist below."""
    L, W = v["L"], v["W"]
    reach = 3.0
    return [
        sensor("FrontSensor", "frontmirrorscript", "frontmirror", path + "/FrontMirror", L / 2 + reach / 2 + 0.1, reach, W + 0.4),
        sensor("RearSensor", "mirroractivatorscript", "backmirror", path + "/RearMirror", -(L / 2 + reach / 2 + 0.1), reach, W + 0.4),
        mirror("FrontMirror", "FRONT", "FrontMirror", [0, 1], [24, MIRROR_BOTTOM], [24 + MIRROR_WIDTH, MIRROR_TOP],
               [0, 0.9, L / 2 + 0.05], 0),
        mirror("RearMirror", "REAR", "RearMirror", [1, 1], [-24 - MIRROR_WIDTH, MIRROR_BOTTOM], [-24, MIRROR_TOP],
               [0, 1.2, -L / 2 - 0.05], 180),
    ]
