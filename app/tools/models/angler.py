"""The angler figure "Models/Angler/Angler": bones named as the fishing code reaches them, low-poly meshes
as children of the bones, and the animator controller on the root.

Sides: the angler faces +Z, so its right is +X. A bone's local X turns a hanging limb: negative swings it
forward (up in front), positive back. Z lifts a limb sideways (positive toward +X), Y twists about the
limb. No bone is ever turned 90 degrees or more about X: the engine reads angles back from the rotation,
and past 90 the same rotation reads as another set of angles.
"""
from modellib import (box, capsule, cylinder, empty, lathe, mat, node, ring, sphere)

SKIN = mat((0.87, 0.66, 0.52), 0.2)
SKIN_DARK = mat((0.78, 0.54, 0.43), 0.15)
LIPS = mat((0.66, 0.38, 0.34), 0.15)
EYE_WHITE = mat((0.94, 0.93, 0.9), 0.5)
EYE = mat((0.11, 0.09, 0.08), 0.6)
HAIR = mat((0.33, 0.22, 0.14), 0.1)
JACKET = mat((0.64, 0.2, 0.14), 0.12)
JACKET_DARK = mat((0.42, 0.12, 0.09), 0.1)
ZIP = mat((0.18, 0.16, 0.15), 0.4)
CAP = mat((0.62, 0.55, 0.38), 0.08)
CAP_DARK = mat((0.45, 0.38, 0.25), 0.08)
WADERS = mat((0.3, 0.33, 0.22), 0.25)
WADERS_DARK = mat((0.22, 0.24, 0.16), 0.2)
BOOTS = mat((0.15, 0.13, 0.11), 0.3)
SOLE = mat((0.08, 0.07, 0.07), 0.1)

HIPS_Y = 0.95


def arm(side):
    """One arm from the clavicle to the fingertips; side is "Left" or "Right"."""
    s = 1 if side == "Right" else -1  # +X is the angler's right
    # Two finger joints that curl toward the palm for a grip (the hand poses turn them about Z).
    fingers = empty(side + "Fingers", pos=(0, -0.085, 0), children=[
        node("Mesh", pos=(0, -0.022, 0), mesh=box(0.028, 0.046, 0.074), material=SKIN),
        empty(side + "FingerTips", pos=(0, -0.045, 0), children=[
            node("Mesh", pos=(0, -0.016, 0), mesh=box(0.025, 0.034, 0.07), material=SKIN)])])
    # Between the curled fingers, on the palm's side: where a rod's handle runs through the fist.
    grip = empty(side + "HandGrip", pos=(-s * 0.03, -0.078, 0))
    if side == "Left":
        # A fish taken into the hand is jointed to this point: a body that only follows the hand.
        grip["components"] = [{"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 0.5}]
    hand = node(side + "Hand", pos=(0, -0.27, 0), children=[
        node("Wrist", pos=(0, -0.01, 0), mesh=cylinder(0.03, 0.04, 8), material=SKIN),
        node("Palm", pos=(0, -0.048, 0), mesh=box(0.034, 0.078, 0.08), material=SKIN),
        node("Thumb", pos=(-s * 0.006, -0.045, 0.046), rot=(-28, 0, 0), mesh=capsule(0.012, 0.058, 6, 4),
             material=SKIN),
        fingers,
        grip,
    ])
    forearm = node(side + "Forearm", pos=(0, -0.3, 0), children=[
        node("Elbow", mesh=sphere(0.052, 10, 6), material=JACKET),
        node("Sleeve", pos=(0, -0.125, 0), mesh=capsule(0.048, 0.27, 10, 6), material=JACKET),
        node("Cuff", pos=(0, -0.245, 0), mesh=cylinder(0.046, 0.045, 10), material=JACKET_DARK),
        hand,
    ])
    upper = node(side + "UpperArm", pos=(s * 0.14, -0.01, 0), children=[
        node("Deltoid", pos=(-s * 0.01, -0.03, 0), scale=(1, 1.05, 1.05), mesh=sphere(0.061, 10, 8), material=JACKET),
        node("Sleeve", pos=(0, -0.15, 0), mesh=capsule(0.055, 0.33, 10, 6), material=JACKET),
        forearm,
    ])
    return node(side + "Shoulder", pos=(s * 0.06, 0.17, 0), children=[upper])


def leg(side):
    s = 1 if side == "Right" else -1
    foot = node(side + "Foot", pos=(0, -0.39, 0), children=[
        node("BootShaft", pos=(0, 0.045, 0), mesh=cylinder(0.072, 0.15, 10), material=BOOTS),
        node("BootTop", pos=(0, 0.12, 0), mesh=cylinder(0.076, 0.025, 10), material=SOLE),
        node("Boot", pos=(0, -0.03, 0.05), mesh=box(0.11, 0.085, 0.24), material=BOOTS),
        node("Toe", pos=(0, -0.032, 0.165), scale=(1, 0.75, 0.9), mesh=sphere(0.056, 10, 6), material=BOOTS),
        node("Sole", pos=(0, -0.07, 0.06), mesh=box(0.118, 0.02, 0.29), material=SOLE),
    ])
    shin = node(side + "Shin", pos=(0, -0.44, 0), children=[
        # The waders' reinforced knee, over the joint so a bent knee stays covered.
        node("Knee", pos=(0, -0.01, 0.03), scale=(1, 1.2, 0.7), mesh=sphere(0.068, 10, 6), material=WADERS_DARK),
        node("Leg", pos=(0, -0.19, 0), mesh=capsule(0.068, 0.44, 10, 6), material=WADERS),
        foot,
    ])
    return node(side + "Thigh", pos=(s * 0.1, -0.04, 0), children=[
        node("Leg", pos=(0, -0.215, 0), mesh=capsule(0.084, 0.52, 10, 6), material=WADERS),
        shin,
    ])


def head():
    def pair(name, x, y, z, **kw):
        """The same part on both sides of the face."""
        return [node("Left" + name, pos=(-x, y, z), **kw), node("Right" + name, pos=(x, y, z), **kw)]

    cap_crown = lathe([(0.0, 0.0), (0.109, 0.0), (0.108, 0.03), (0.098, 0.058), (0.074, 0.08), (0.038, 0.093),
                       (0.0, 0.097)], 14)
    # A little larger than life, so the face and the cap read from the camera behind the angler.
    return node("Head", pos=(0, 0.1, 0), scale=(1.1, 1.1, 1.1), children=[
        node("Skull", pos=(0, 0.1, 0), scale=(0.92, 1.08, 1), mesh=sphere(0.1, 14, 10), material=SKIN),
        node("Jaw", pos=(0, 0.055, 0.026), scale=(1, 0.78, 1), mesh=sphere(0.074, 12, 8), material=SKIN),
        node("Nose", pos=(0, 0.085, 0.098), scale=(0.7, 1.2, 0.95), mesh=sphere(0.019, 8, 6), material=SKIN_DARK),
        node("Mouth", pos=(0, 0.05, 0.093), rot=(0, 0, 90), mesh=capsule(0.006, 0.04, 6, 4), material=LIPS),
        *pair("EyeWhite", 0.036, 0.112, 0.084, scale=(1, 0.75, 0.55), mesh=sphere(0.019, 8, 6),
              material=EYE_WHITE),
        *pair("Eye", 0.036, 0.111, 0.094, mesh=sphere(0.0105, 8, 6), material=EYE),
        node("LeftBrow", pos=(-0.037, 0.136, 0.093), rot=(0, 0, -8), mesh=box(0.042, 0.011, 0.012), material=HAIR),
        node("RightBrow", pos=(0.037, 0.136, 0.093), rot=(0, 0, 8), mesh=box(0.042, 0.011, 0.012), material=HAIR),
        *pair("Ear", 0.093, 0.1, -0.004, scale=(0.45, 1, 0.75), mesh=sphere(0.027, 8, 6), material=SKIN),
        node("Hair", pos=(0, 0.105, -0.03), scale=(1, 1.05, 1), mesh=sphere(0.097, 12, 8), material=HAIR),
        node("Cap", pos=(0, 0.128, -0.004), scale=(0.95, 1, 1.04), mesh=cap_crown, material=CAP, children=[
            node("Band", pos=(0, 0.008, 0), mesh=ring(0.108, 0.008, 14, 4), material=CAP_DARK),
            node("Button", pos=(0, 0.097, 0), mesh=sphere(0.012, 8, 4), material=CAP_DARK),
            node("Peak", pos=(0, 0.006, 0.104), rot=(-8, 0, 0), scale=(1.0, 1, 0.9), mesh=cylinder(0.09, 0.012, 14),
                 material=CAP),
        ]),
    ])


def figure():
    # The jacket in two turned pieces that overlap where the spine bends: broad at the chest and the hem.
    upper_jacket = lathe([(0, -0.12), (0.18, -0.12), (0.193, -0.02), (0.2, 0.08), (0.196, 0.14), (0.17, 0.19),
                          (0.12, 0.218), (0.07, 0.232), (0, 0.236)], 14)
    lower_jacket = lathe([(0, -0.175), (0.188, -0.175), (0.192, -0.15), (0.18, -0.06), (0.173, 0.06),
                          (0.18, 0.17), (0.17, 0.24), (0, 0.26)], 14)
    chest = node("Chest", pos=(0, 0.25, 0), children=[
        node("Torso", scale=(1.1, 1, 0.72), mesh=upper_jacket, material=JACKET),
        node("Collar", pos=(0, 0.225, -0.008), mesh=lathe([(0, 0), (0.086, 0), (0.078, 0.06), (0, 0.06)], 12),
             material=JACKET_DARK),
        node("Zip", pos=(0, 0.03, 0.138), rot=(-3, 0, 0), mesh=box(0.012, 0.22, 0.008), material=ZIP),
        node("LeftPocket", pos=(-0.105, 0.05, 0.128), rot=(0, -24, 0), mesh=box(0.085, 0.075, 0.012),
             material=JACKET_DARK),
        node("RightPocket", pos=(0.105, 0.05, 0.128), rot=(0, 24, 0), mesh=box(0.085, 0.075, 0.012),
             material=JACKET_DARK),
        node("Neck", pos=(0, 0.22, 0), children=[
            node("Throat", pos=(0, 0.04, 0.005), mesh=cylinder(0.052, 0.12, 10), material=SKIN),
            head(),
        ]),
        arm("Left"),
        arm("Right"),
    ])
    spine = node("Spine", pos=(0, 0.1, 0), children=[
        node("Belly", scale=(1.08, 1, 0.72), mesh=lower_jacket, material=JACKET),
        node("Hem", pos=(0, -0.16, 0), scale=(1.08, 1, 0.72), mesh=ring(0.19, 0.012, 14, 4), material=JACKET_DARK),
        node("Zip", pos=(0, 0.03, 0.124), mesh=box(0.012, 0.3, 0.008), material=ZIP),
        chest,
    ])
    hips = node("Hips", pos=(0, HIPS_Y, 0), children=[
        node("Pelvis", pos=(0, -0.05, 0), rot=(0, 0, 90), scale=(1, 1, 0.85), mesh=capsule(0.13, 0.36, 12, 8),
             material=WADERS),
        spine,
        leg("Left"),
        leg("Right"),
    ])
    return node("Angler", components=[{"type": "Animator", "controller": "Player/Angler"}], children=[hips])
