"""What every driving scene holds the same way: the sun, the resume handler,
the music for a run started straight into a level, and the on-screen driving
controls with their gear buttons."""
from .kit import comp
from .ui import VEH, button, click, hold, label, ui
from .vehicles import VEHICLES

CONTROLS = "DrivingUI/Controls/"


def every_car(method):
    """A click on each garage car's controller: any of them may be the one
    driven, so a gear button shifts them all."""
    return [click(method, VEH % i, "CarController") for i in range(len(VEHICLES))]


def scene_basics():
    return [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [comp("Light", intensity=1.0)]},
        # The promotion buttons freeze the game after opening the store page;
        # coming back to the app lets it run again.
        {"name": "ResumeHandler", "components": [comp("ANRScript")]},
        # Music for a run started straight into a level; after the menus the
        # music already playing carries on and this copy removes itself.
        {"name": "Music", "tag": "bgmusic",
         "components": [comp("ausiosoundscript"), comp("AudioSource", clip="music", loop=True, playOnLoad=True)]},
    ]


def driving_controls(gear_down, gear_up):
    """The controls under DrivingUI/Controls: arrows or the wheel on the left,
    pedals and the gear button on the right. gear_down and gear_up are the
    clicks of the "D" button (to reverse) and of the "R" button (to drive)."""
    c = CONTROLS
    return ui("Controls", [0, 0], [1, 1], [0, 0], [0, 0],
              [comp("MobileDrivingControls", gasButton=c + "Pedals/Gas",
                    brakeButton=c + "Pedals/Brake",
                    leftButton=c + "TouchLayout/Left", rightButton=c + "TouchLayout/Right",
                    touchLayout=c + "TouchLayout", steeringLayout=c + "SteeringLayout")], [
        ui("TouchLayout", [0, 0], [0, 0], [0, 0], [420, 240], children=[
            hold("Left", "\u25c0", [0, 0], [32, 32], [182, 182], (0.10, 0.14, 0.22, 0.8)),
            hold("Right", "\u25b6", [0, 0], [206, 32], [356, 182], (0.10, 0.14, 0.22, 0.8))]),
        # The wheel turns under the finger; the mark on its rim shows the turn.
        ui("SteeringLayout", [0, 0], [0, 0], [24, 24], [284, 284],
           [comp("Image", color=[0.10, 0.12, 0.16, 0.85], cornerRadius=130),
            comp("SteeringWheel", controls="DrivingUI/Controls", wheel=c + "SteeringLayout/Rim",
                 mark=c + "SteeringLayout/Mark", maxAngle=135, returnSpeed=540)], [
            ui("Rim", [0, 0], [1, 1], [26, 26], [-26, -26], [comp("Image", color=[0.35, 0.38, 0.45, 0.9], cornerRadius=104)]),
            ui("Hub", [0.5, 0.5], [0.5, 0.5], [-38, -38], [38, 38], [comp("Image", color=[0.10, 0.12, 0.16, 1], cornerRadius=38)]),
            ui("Mark", [0.5, 0.5], [0.5, 0.5], [-12, 80], [12, 124], [comp("Image", color=[1.0, 0.75, 0.15, 1], cornerRadius=10)])],
           active=False),
        # The right thumb's two columns, each a pedal wide: gas on the outside,
        # brake and gear inside; the driving aids stack above both.
        ui("Pedals", [1, 0], [1, 0], [-420, 0], [0, 300], children=[
            hold("Gas", "\u25b2", [1, 0], [-172, 32], [-32, 262], (0.12, 0.62, 0.28, 0.85), size=56),
            hold("Brake", "\u25a0", [1, 0], [-328, 32], [-188, 162], (0.75, 0.18, 0.14, 0.85), size=48)]),
        button("GearUp", "D", -258, 220, gear_down, w=140, h=84, amin=(1, 0), color=(0.10, 0.14, 0.22, 0.85), size=44),
        button("GearDown", "R", -258, 220, gear_up, w=140, h=84, amin=(1, 0), color=(0.85, 0.45, 0.05, 0.95), active=False, size=44),
        # Between the gear row and the aids, on a plate of its own: over white
        # barriers or snow a bare hint cannot be read.
        ui("GearHint", [1, 0], [1, 0], [-328, 270], [-32, 300], [comp("Image", color=[0.06, 0.09, 0.16, 0.7], cornerRadius=10)],
           [label("Text", "TAP TO CHANGE GEAR", [0, 0], [1, 1], [0, 0], [0, 0], size=16, color=(1, 1, 1, 0.9))])])
