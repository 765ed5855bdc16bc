"""The tackle models: rods' butts and line guides, reels, the waggler, the basket feeder, sinkers, hooks,
baits, lures and the landing net. Real sizes; each model's origin is where the line or the rod attaches.

Cylinders, cones and lathes stand along +Y; a part that lies along the rod (+Z) is turned 90 degrees
about X, which takes +Y to +Z.
"""
import math

from modellib import (box, capsule, cone, cylinder, empty, lathe, mat, nested, node, pointing, ring, sphere)

ALONG_Z = (90, 0, 0)   # a +Y shape laid along +Z
ACROSS_X = (0, 0, 90)  # a +Y shape laid along the X axis

CORK = mat((0.8, 0.64, 0.44), 0.08)
CORK_DARK = mat((0.62, 0.47, 0.3), 0.08)
EVA = mat((0.12, 0.12, 0.13), 0.12)
RUBBER = mat((0.08, 0.08, 0.08), 0.2)
CARBON = mat((0.2, 0.21, 0.23), 0.55)
CHROME = mat((0.78, 0.79, 0.82), 0.85)
GUNMETAL = mat((0.32, 0.33, 0.36), 0.7)
GOLD = mat((0.78, 0.6, 0.26), 0.75)
CERAMIC = mat((0.16, 0.16, 0.18), 0.6)
LEAD = mat((0.44, 0.45, 0.47), 0.3)
LEAD_DARK = mat((0.33, 0.34, 0.36), 0.3)
HOOK_STEEL = mat((0.62, 0.62, 0.66), 0.85)
BRASS = mat((0.72, 0.58, 0.3), 0.7)
LINE_ON_SPOOL = mat((0.85, 0.86, 0.8), 0.4)


def lying(name, pos, mesh, material, rot=ALONG_Z, **kw):
    return node(name, pos=pos, rot=rot, mesh=mesh, material=material, **kw)


# --- rods ---------------------------------------------------------------------------------------------------

def rod_butt(name, parts, seat_z, blank_z):
    """A butt from (z from, z to, radius at from, radius at to, material) sections, in order from the
    butt's end; the reel seat's middle at seat_z and the blank from blank_z."""
    children = []
    for i, (z0, z1, r0, r1, material, label) in enumerate(parts):
        profile = [(0, 0), (r0, 0), (r1, z1 - z0), (0, z1 - z0)]
        children.append(lying(label, (0, 0, z0), lathe(profile, 12), material))
    children += [empty("ReelSeat", pos=(0, 0, seat_z)), empty("BlankStart", pos=(0, 0, blank_z))]
    return node(name, children=children)


def seat(z0, z1, r, body, hood):
    """A reel seat: the tube and the two hoods that clamp the reel's foot."""
    return [(z0, z1, r, r, body, "SeatTube"),
            (z0 - 0.008, z0 + 0.012, r * 1.22, r * 1.2, hood, "RearHood"),
            (z1 - 0.012, z1 + 0.006, r * 1.2, r * 1.22, hood, "FrontHood")]


def rods():
    # A match float rod: one long, slim cork handle and a slim silver seat.
    float_rod = rod_butt("FloatRod", [
        (0.0, 0.012, 0.0125, 0.0125, RUBBER, "ButtCap"),
        (0.012, 0.13, 0.0125, 0.012, CORK, "RearGrip"),
        *seat(0.13, 0.22, 0.0105, CARBON, CHROME),
        (0.226, 0.37, 0.0115, 0.0095, CORK, "ForeGrip"),
        (0.37, 0.38, 0.0085, 0.0075, CHROME, "WindingCheck"),
    ], seat_z=0.175, blank_z=0.38)
    # A spinning rod: a short black split grip with the blank showing between, a gunmetal seat.
    spinning_rod = rod_butt("SpinningRod", [
        (0.0, 0.018, 0.016, 0.016, RUBBER, "ButtCap"),
        (0.018, 0.09, 0.0155, 0.015, EVA, "RearGrip"),
        (0.09, 0.125, 0.0085, 0.0082, CARBON, "BareBlank"),
        *seat(0.125, 0.215, 0.012, CARBON, GUNMETAL),
        (0.221, 0.3, 0.0135, 0.011, EVA, "ForeGrip"),
        (0.3, 0.31, 0.0085, 0.0078, GUNMETAL, "WindingCheck"),
    ], seat_z=0.17, blank_z=0.31)
    # A feeder rod: long and sturdy, a black butt knob, then cork, a seat with a gold hood.
    feeder_rod = rod_butt("FeederRod", [
        (0.0, 0.02, 0.0175, 0.0175, RUBBER, "ButtCap"),
        (0.02, 0.075, 0.017, 0.0165, EVA, "ButtGrip"),
        (0.075, 0.08, 0.0165, 0.0165, GOLD, "Ring"),
        (0.08, 0.15, 0.016, 0.0155, CORK_DARK, "RearGrip"),
        *seat(0.15, 0.25, 0.0125, CARBON, GOLD),
        (0.256, 0.42, 0.014, 0.011, CORK_DARK, "ForeGrip"),
        (0.42, 0.43, 0.0095, 0.0088, GOLD, "WindingCheck"),
    ], seat_z=0.2, blank_z=0.43)
    # One line guide, 1 cm tall: a foot whipped to the blank, two legs, the ring with its dark insert.
    guide = node("Guide", children=[
        node("Foot", pos=(0, 0.0006, 0), mesh=box(0.0022, 0.0012, 0.009), material=CHROME),
        node("Whipping", pos=(0, 0.0004, 0), rot=ALONG_Z, mesh=cylinder(0.0016, 0.007, 8),
             material=mat((0.1, 0.12, 0.2), 0.4)),
        node("LegFront", pos=(0, 0.0028, 0.0018), rot=(-22, 0, 0), mesh=cylinder(0.00045, 0.0048, 6),
             material=CHROME),
        node("LegBack", pos=(0, 0.0028, -0.0018), rot=(22, 0, 0), mesh=cylinder(0.00045, 0.0048, 6),
             material=CHROME),
        node("Frame", pos=(0, 0.0078, 0), rot=ALONG_Z, mesh=ring(0.0034, 0.0007, 16, 6), material=CHROME),
        node("Insert", pos=(0, 0.0078, 0), rot=ALONG_Z, mesh=ring(0.0026, 0.0005, 16, 6), material=CERAMIC),
    ])
    # The tip ring: a tube over the blank's last centimetre, the ring just above the tip.
    tip = node("TipRing", children=[
        node("Tube", pos=(0, 0, -0.005), rot=ALONG_Z, mesh=cylinder(0.0014, 0.01, 8), material=CHROME),
        node("Neck", pos=(0, 0.0014, 0.0002), mesh=cylinder(0.0005, 0.0016, 6), material=CHROME),
        node("Frame", pos=(0, 0.0036, 0.0004), rot=ALONG_Z, mesh=ring(0.0019, 0.0005, 14, 6), material=CHROME),
        node("Insert", pos=(0, 0.0036, 0.0004), rot=ALONG_Z, mesh=ring(0.0014, 0.0004, 14, 6), material=CERAMIC),
    ])
    return [("Models/Tackle/Rod/Float", float_rod), ("Models/Tackle/Rod/Spinning", spinning_rod),
            ("Models/Tackle/Rod/Feeder", feeder_rod), ("Models/Tackle/Rod/Guide", guide),
            ("Models/Tackle/Rod/TipRing", tip)]


# --- reels --------------------------------------------------------------------------------------------------

def spinning_reel():
    """Hangs below the rod: the foot on the seat, the leg down to the gear body, the spool along the rod's
    axis in front, the bail wire round the spool's front and the crank on the left (the left hand winds)."""
    body = mat((0.1, 0.1, 0.11), 0.5)
    axis_y, spool_z = -0.082, 0.03
    spool = node("Spool", pos=(0, axis_y, spool_z), children=[
        # The line first: the reel takes the spool's first renderer for the line's own spool material.
        lying("Line", (0, 0, 0.006), cylinder(0.0215, 0.016, 16), LINE_ON_SPOOL),
        lying("Skirt", (0, 0, -0.008), cylinder(0.0235, 0.016, 16), GUNMETAL),
        lying("Lip", (0, 0, 0.016), cylinder(0.0245, 0.004, 16), CHROME),
        lying("SpoolCap", (0, 0, 0.02), cylinder(0.009, 0.005, 12), body),
        # Where the line runs off the spool's front rim toward the first guide.
        empty("LineExit", pos=(0, 0.0245, 0.017)),
    ])
    # The wire arm: a half ring round the front of the spool from one rotor arm to the other; it turns
    # about its hinge (the X axis through the arms' ends), open at -80 degrees.
    bail = node("Bail", pos=(0, axis_y, spool_z - 0.008), children=[
        node("Wire", rot=(-12, 0, 0), mesh=ring(0.03, 0.0016, 16, 5, sweep=180), material=CHROME),
        node("Roller", pos=(0.03, 0, 0), rot=ACROSS_X, mesh=cylinder(0.0035, 0.008, 10), material=GUNMETAL),
        node("LeftArm", pos=(-0.03, 0, 0), mesh=box(0.004, 0.012, 0.01), material=GUNMETAL),
        node("RightArm", pos=(0.03, 0, 0), mesh=box(0.004, 0.012, 0.01), material=GUNMETAL),
    ])
    # The crank turns about the X axis through the body's side; the hand grips the knob.
    handle = node("Handle", pos=(-0.031, axis_y, -0.012), children=[
        node("Hub", rot=ACROSS_X, mesh=cylinder(0.008, 0.008, 12), material=CHROME),
        node("Arm", pos=(-0.007, -0.026, 0), rot=(0, 0, 6), mesh=box(0.004, 0.054, 0.008), material=CHROME),
        node("KnobStem", pos=(-0.012, -0.052, 0), rot=ACROSS_X, mesh=cylinder(0.002, 0.012, 8), material=CHROME),
        node("KnobGrip", pos=(-0.024, -0.052, 0), rot=ACROSS_X, mesh=capsule(0.0065, 0.022, 10, 6), material=body),
        empty("Knob", pos=(-0.024, -0.052, 0)),
    ])
    return node("StandardReel", children=[
        node("Foot", pos=(0, -0.001, 0), mesh=box(0.011, 0.004, 0.055), material=GUNMETAL),
        node("Leg", pos=(0, -0.028, -0.004), rot=(-10, 0, 0), mesh=box(0.009, 0.052, 0.016), material=body),
        node("Body", pos=(0, axis_y, -0.012), scale=(0.8, 1, 1.15), mesh=sphere(0.03, 14, 10), material=body),
        node("SideCover", pos=(-0.021, axis_y, -0.012), rot=ACROSS_X, mesh=cylinder(0.019, 0.006, 14),
             material=GUNMETAL),
        node("Rotor", pos=(0, axis_y, spool_z - 0.016), rot=ALONG_Z, mesh=lathe([
            (0, 0), (0.016, 0), (0.024, 0.012), (0.024, 0.02), (0, 0.02)], 14), material=GUNMETAL),
        node("RotorArmLeft", pos=(-0.026, axis_y, spool_z - 0.01), mesh=box(0.005, 0.014, 0.022), material=body),
        node("RotorArmRight", pos=(0.026, axis_y, spool_z - 0.01), mesh=box(0.005, 0.014, 0.022), material=body),
        spool, bail, handle,
    ])


def casting_reel():
    """Sits on top of the rod: a low oval frame between two round side plates, the spool across the rod,
    the level-wind in front and a double-paddle crank on the left side plate."""
    frame = mat((0.13, 0.2, 0.34), 0.6)
    axis_y = 0.034
    spool = node("Spool", pos=(0, axis_y, 0.004), children=[
        lying("Line", (0, 0, 0), cylinder(0.02, 0.044, 16), LINE_ON_SPOOL, rot=ACROSS_X),
        lying("Drum", (0, 0, 0), cylinder(0.016, 0.05, 16), GUNMETAL, rot=ACROSS_X),
        lying("LeftFlange", (-0.024, 0, 0), cylinder(0.023, 0.003, 16), CHROME, rot=ACROSS_X),
        lying("RightFlange", (0.024, 0, 0), cylinder(0.023, 0.003, 16), CHROME, rot=ACROSS_X),
        # The line leaves the spool at its front and runs out through the level-wind to the rod's tip.
        empty("LineExit", pos=(0, 0.004, 0.02)),
    ])
    handle = node("Handle", pos=(-0.044, axis_y - 0.002, -0.004), children=[
        node("StarDrag", rot=ACROSS_X, mesh=cylinder(0.012, 0.004, 6), material=GOLD),
        node("Nut", pos=(-0.004, 0, 0), rot=ACROSS_X, mesh=cylinder(0.005, 0.006, 8), material=CHROME),
        node("Bar", pos=(-0.007, 0, 0), rot=(20, 0, 0), mesh=box(0.004, 0.085, 0.009), material=GUNMETAL),
        node("KnobUpper", pos=(-0.014, 0.0376, 0.0137), rot=(20, 0, 90), mesh=capsule(0.0068, 0.02, 10, 6),
             material=EVA),
        node("KnobLower", pos=(-0.014, -0.0376, -0.0137), rot=(20, 0, 90), mesh=capsule(0.0068, 0.02, 10, 6),
             material=EVA),
        empty("Knob", pos=(-0.014, -0.0376, -0.0137)),
    ])
    return node("CastingReel", children=[
        node("Foot", pos=(0, 0.001, 0), mesh=box(0.011, 0.004, 0.06), material=GUNMETAL),
        node("Stem", pos=(0, 0.008, 0), mesh=box(0.03, 0.01, 0.04), material=frame),
        node("LeftPlate", pos=(-0.032, axis_y, -0.004), rot=ACROSS_X, scale=(1.15, 1, 1), mesh=cylinder(0.03, 0.016, 16),
             material=frame),
        node("RightPlate", pos=(0.032, axis_y, -0.004), rot=ACROSS_X, scale=(1.15, 1, 1), mesh=cylinder(0.03, 0.016, 16),
             material=frame),
        node("LeftCap", pos=(-0.041, axis_y, -0.004), rot=ACROSS_X, mesh=cylinder(0.02, 0.003, 14), material=GUNMETAL),
        node("RightCap", pos=(0.041, axis_y, -0.004), rot=ACROSS_X, mesh=cylinder(0.022, 0.003, 14), material=GUNMETAL),
        node("Badge", pos=(0.0435, axis_y, -0.004), rot=ACROSS_X, mesh=cylinder(0.009, 0.002, 12), material=GOLD),
        node("ThumbBar", pos=(0, axis_y + 0.004, -0.026), mesh=box(0.05, 0.012, 0.01), material=CHROME),
        node("Crossbar", pos=(0, axis_y + 0.024, -0.01), rot=ACROSS_X, mesh=cylinder(0.004, 0.05, 8), material=frame),
        node("LevelWind", pos=(0, axis_y - 0.012, 0.03), rot=ACROSS_X, mesh=cylinder(0.0035, 0.056, 10),
             material=GUNMETAL),
        node("LineGuide", pos=(0, axis_y - 0.008, 0.031), mesh=box(0.008, 0.01, 0.006), material=CHROME),
        spool, handle,
    ])


# --- terminal tackle ----------------------------------------------------------------------------------------

def eye(name="Eye", y=0.0, radius=0.002, wire=0.0005):
    """A wire eye for the line, standing in the y-z plane."""
    return node(name, pos=(0, y, 0), rot=ACROSS_X, mesh=ring(radius, wire, 12, 5), material=HOOK_STEEL)


def waggler():
    """15 cm: a dark stem weighted at the base, a white band and a fluorescent orange sight tip."""
    dark = mat((0.13, 0.12, 0.1), 0.6)
    band = mat((0.97, 0.96, 0.9), 0.4)
    tip = mat((1.0, 0.28, 0.05), 0.4, emission=(0.42, 0.1, 0.0))
    return node("Wagller", children=[
        eye("Eye", 0.0, 0.0022, 0.0005),
        node("Base", pos=(0, 0.003, 0), mesh=cylinder(0.0012, 0.004, 8), material=dark),
        node("Body", pos=(0, 0.005, 0), mesh=lathe([(0, 0), (0.002, 0.002), (0.0048, 0.016), (0.005, 0.03),
                                                    (0.0042, 0.05), (0.0036, 0.09), (0.0034, 0.098), (0, 0.098)], 12),
             material=dark),
        node("Band", pos=(0, 0.103, 0), mesh=cylinder(0.0034, 0.012, 12), material=band),
        node("Sight", pos=(0, 0.109, 0), mesh=lathe([(0, 0), (0.0036, 0), (0.0036, 0.035), (0.0026, 0.04), (0, 0.041)],
                                                     12), material=tip),
        empty("Tip", pos=(0, 0.15, 0)),
    ])


def basket_feeder():
    """A cage of wire bars between rings with a lead base, hung from a swivel; groundbait fills the cage."""
    cage = mat((0.12, 0.22, 0.14), 0.45)
    top, bottom, r = -0.02, -0.062, 0.013
    bars = [node(f"Bar{i}", pos=(r * math.cos(a), (top + bottom) / 2, r * math.sin(a)),
                 mesh=cylinder(0.0009, top - bottom, 5), material=cage)
            for i, a in enumerate(2 * math.pi * k / 8 for k in range(8))]
    rings = [node(f"Ring{i}", pos=(0, y, 0), mesh=ring(r, 0.0011, 14, 4), material=cage)
             for i, y in enumerate((top, (top + bottom) / 2, bottom + 0.002))]
    return node("Basket", children=[
        eye("Swivel", -0.0015, 0.0018, 0.0005),
        node("Barrel", pos=(0, -0.0065, 0), mesh=cylinder(0.0016, 0.006, 8), material=BRASS),
        node("Link", pos=(0, -0.012, 0), rot=ACROSS_X, mesh=ring(0.0025, 0.0005, 10, 4), material=HOOK_STEEL),
        node("Cap", pos=(0, top + 0.002, 0), mesh=lathe([(0, 0), (r + 0.0012, 0), (r * 0.6, 0.004), (0.002, 0.0055),
                                                          (0, 0.0055)], 14), material=cage),
        *bars, *rings,
        node("Lead", pos=(0, bottom - 0.004, 0), mesh=lathe([(0, 0), (0.011, 0), (0.0145, 0.003), (0.0145, 0.006),
                                                             (0, 0.007)], 14), material=LEAD),
        empty("Groundbait", pos=(0, (top + bottom) / 2, 0)),
    ])


def ball_weight():
    """A round split-shot style ball of about 5 g on a small wire eye."""
    return node("Ball", children=[
        eye("Eye", -0.0016, 0.0016, 0.00045),
        node("Lead", pos=(0, -0.0078, 0), mesh=sphere(0.0048, 12, 8), material=LEAD),
    ])


def tear_weight():
    """A pear-shaped ledger lead of about 20 g with a brass eye at its narrow top."""
    return node("Tear", children=[
        node("Eye", pos=(0, -0.002, 0), rot=ACROSS_X, mesh=ring(0.002, 0.0006, 12, 5), material=BRASS),
        node("Lead", pos=(0, -0.004, 0), mesh=lathe([(0, 0), (0.0016, -0.0005), (0.0034, -0.006), (0.0066, -0.016),
                                                     (0.0078, -0.022), (0.0068, -0.028), (0.004, -0.0315),
                                                     (0, -0.0325)], 12), material=LEAD_DARK),
    ])


def hook_bend(name, turn, shank=0.012, radius=0.0035, wire=0.00042):
    """One bend with its point, turned `turn` degrees about the shank: down from the shank's foot, round
    and back up to the barbed point."""
    return node(name, rot=(0, turn, 0), children=[
        node("Bend", pos=(radius, -shank, 0), rot=(90, 0, 0), mesh=ring(radius, wire, 12, 5, sweep=180),
             material=HOOK_STEEL),
        node("Point", pos=(2 * radius, -shank + 0.0022, 0), mesh=cone(wire, 0.0044, 6), material=HOOK_STEEL),
        node("Barb", pos=(2 * radius - 0.0005, -shank + 0.0018, 0), rot=(0, 0, 35), mesh=cone(0.00035, 0.0016, 5),
             material=HOOK_STEEL),
    ])


def single_hook():
    shank, radius = 0.012, 0.0035
    return node("Hook", children=[
        eye("Eye", -0.0012, 0.0012, 0.0004),
        node("Shank", pos=(0, -0.0024 - (shank - 0.0024) / 2, 0), mesh=cylinder(0.00042, shank - 0.0024, 6),
             material=HOOK_STEEL),
        hook_bend("Bend0", 0, shank, radius),
        empty("BaitPoint", pos=(radius, -shank - radius, 0)),
    ])


def treble_hook():
    shank, radius = 0.012, 0.0033
    return node("Anchor", children=[
        eye("Eye", -0.0012, 0.0013, 0.00045),
        node("Shank", pos=(0, -0.0024 - (shank - 0.0024) / 2, 0), mesh=cylinder(0.0006, shank - 0.0024, 6),
             material=HOOK_STEEL),
        *[hook_bend(f"Bend{i}", 120 * i, shank, radius) for i in range(3)],
        empty("BaitPoint", pos=(radius, -shank - radius, 0)),
    ])


def terminal():
    return [("Models/Tackle/Float/Wagller", waggler()), ("Models/Tackle/Feeder/Basket", basket_feeder()),
            ("Models/Tackle/Weight/Ball", ball_weight()), ("Models/Tackle/Weight/Tear", tear_weight()),
            ("Models/Tackle/Hook/Hook", single_hook()), ("Models/Tackle/Hook/Anchor", treble_hook())]


# --- lures -------------------------------------------------------------------------------------------------

def body_along(name, pos, profile, material, scale=(1, 1, 1), segments=14):
    """A turned body whose profile runs from its nose (y = 0) back to its tail (y < 0), laid along -Z."""
    return node(name, pos=pos, rot=ALONG_Z, scale=scale, mesh=lathe(profile, segments), material=material)


def lure_eyes(z, y, x, r, iris):
    black = mat((0.04, 0.04, 0.04), 0.9)
    out = []
    for side, sx in (("Left", -1), ("Right", 1)):
        out.append(node(side + "Eye", pos=(sx * x, y, z), scale=(0.5, 1, 1), mesh=sphere(r, 10, 6), material=iris))
        out.append(node(side + "Pupil", pos=(sx * (x + r * 0.35), y, z), scale=(0.4, 1, 1), mesh=sphere(r * 0.55, 8, 6),
                        material=black))
    return out


def soft_lure():
    """A 9 cm ribbed shad on a red jig head, its paddle tail standing upright."""
    plastic = mat((0.74, 0.9, 0.24), 0.3)
    head = mat((0.78, 0.1, 0.08), 0.65)
    ribs = [(0, 0.004), (0.0066, 0.0), (0.0086, -0.008), (0.0094, -0.016)]
    for i in range(7):
        y = -0.02 - 0.0045 * i
        ribs += [(0.0092 - 0.00045 * i, y), (0.0082 - 0.00045 * i, y - 0.00225)]
    ribs += [(0.0052, -0.056), (0.003, -0.064), (0.0026, -0.071), (0, -0.073)]
    return node("Soft", children=[
        eye("Eye", 0.0, 0.0016, 0.0005),
        node("JigHead", pos=(0, -0.0015, -0.008), scale=(0.9, 1, 1.05), mesh=sphere(0.0072, 12, 8), material=head),
        *lure_eyes(-0.006, 0.0005, 0.0056, 0.0022, mat((0.98, 0.85, 0.1), 0.7)),
        body_along("Body", (0, -0.002, -0.013), ribs, plastic, scale=(0.72, 1, 1.25)),
        node("Paddle", pos=(0, -0.002, -0.088), rot=ALONG_Z, scale=(0.75, 1, 1.1), mesh=cylinder(0.0105, 0.0028, 14),
             material=plastic),
        node("HookPoint", pos=(0, 0.0095, -0.034), rot=(-20, 0, 0), mesh=cone(0.0006, 0.008, 6), material=HOOK_STEEL),
    ])


def hard_lure():
    """A 9 cm minnow wobbler: a slim silver body with a dark back, a clear diving lip under the nose and two
    trebles hanging from the belly and the tail."""
    flank = mat((0.82, 0.84, 0.88), 0.85)
    back = mat((0.1, 0.27, 0.2), 0.7)
    profile = [(0, 0.0), (0.004, -0.002), (0.0074, -0.01), (0.009, -0.025), (0.0085, -0.05), (0.006, -0.074),
               (0.003, -0.087), (0, -0.09)]
    return node("Hard", children=[
        eye("Eye", 0.0, 0.0016, 0.0005),
        node("Lip", pos=(0, -0.0045, 0.005), rot=(40, 0, 0), mesh=box(0.013, 0.0014, 0.017),
             material=mat((0.86, 0.9, 0.95), 0.8, alpha=0.55, shader="Transparent")),
        body_along("Body", (0, -0.002, -0.002), profile, flank, scale=(0.7, 1, 1.15)),
        body_along("Back", (0, 0.0012, -0.003), profile, back, scale=(0.62, 1, 0.95)),
        node("Throat", pos=(0, -0.0085, -0.016), scale=(0.8, 0.4, 1.3), mesh=sphere(0.004, 8, 6),
             material=mat((0.85, 0.15, 0.12), 0.6)),
        *lure_eyes(-0.011, 0.0005, 0.0043, 0.0024, mat((0.95, 0.8, 0.15), 0.8)),
        node("BellyRing", pos=(0, -0.0115, -0.03), rot=ACROSS_X, mesh=ring(0.0018, 0.0004, 10, 4), material=HOOK_STEEL),
        nested("BellyHook", "Models/Tackle/Hook/Anchor", pos=(0, -0.0133, -0.03), scale=(0.8, 0.8, 0.8)),
        node("TailRing", pos=(0, -0.0015, -0.092), rot=ACROSS_X, mesh=ring(0.0018, 0.0004, 10, 4), material=HOOK_STEEL),
        nested("TailHook", "Models/Tackle/Hook/Anchor", pos=(0, -0.0033, -0.092), scale=(0.8, 0.8, 0.8)),
    ])


def topwater_lure():
    """A 7 cm popper: a red head with a cupped face that spits water, a white body, two trebles and a
    tuft of feathers at the tail."""
    red = mat((0.82, 0.1, 0.08), 0.8)
    white = mat((0.95, 0.95, 0.92), 0.8)
    face = [(0, -0.0045), (0.0045, -0.0035), (0.0085, -0.0012), (0.0108, 0.0), (0.0118, -0.006), (0.0118, -0.014),
            (0, -0.014)]
    rest = [(0, 0.0), (0.0118, 0.0), (0.0116, -0.018), (0.0095, -0.036), (0.0055, -0.05), (0.0022, -0.055),
            (0, -0.056)]
    feathers = [node(f"Feather{i}", pos=(0, -0.004, -0.07), rot=pointing((0.25 * math.cos(a), 0.25 * math.sin(a), -1)),
                     scale=(0.4, 1, 1), mesh=cone(0.0022, 0.024, 6), material=red if i % 2 else white)
                for i, a in enumerate(2 * math.pi * k / 5 for k in range(5))]
    return node("TopWater", children=[
        eye("Eye", 0.0, 0.0016, 0.0005),
        body_along("Head", (0, -0.005, -0.001), face, red, scale=(0.95, 1, 1)),
        body_along("Body", (0, -0.005, -0.015), rest, white, scale=(0.95, 1, 1)),
        *lure_eyes(-0.007, -0.0015, 0.0098, 0.003, mat((1.0, 0.85, 0.1), 0.8)),
        node("BellyRing", pos=(0, -0.0165, -0.026), rot=ACROSS_X, mesh=ring(0.0018, 0.0004, 10, 4), material=HOOK_STEEL),
        nested("BellyHook", "Models/Tackle/Hook/Anchor", pos=(0, -0.0183, -0.026), scale=(0.8, 0.8, 0.8)),
        node("TailRing", pos=(0, -0.005, -0.0715), rot=ACROSS_X, mesh=ring(0.0018, 0.0004, 10, 4), material=HOOK_STEEL),
        nested("TailHook", "Models/Tackle/Hook/Anchor", pos=(0, -0.0068, -0.0715), scale=(0.8, 0.8, 0.8)),
        *feathers,
    ])


# --- baits --------------------------------------------------------------------------------------------------

def chain(name, length, radius, points, material, band=None):
    """A soft body (a worm, a maggot) laid along a wavy line in the x-z plane, centred on the origin."""
    pts = [((points[i][0] - 0.5) * length, points[i][1] * length) for i in range(len(points))]
    parts = []
    for i in range(len(pts) - 1):
        (z0, x0), (z1, x1) = pts[i], pts[i + 1]
        seg = math.hypot(z1 - z0, x1 - x0)
        taper = 1 - 0.35 * abs(2 * (i + 0.5) / (len(pts) - 1) - 1)
        material_i = band if band and i == (len(pts) - 1) // 3 else material
        parts.append(node(f"{name}{i}", pos=((x0 + x1) / 2, 0, (z0 + z1) / 2), rot=pointing((x1 - x0, 0, z1 - z0)),
                          mesh=capsule(radius * taper, seg + 2 * radius * taper, 8, 4), material=material_i))
    return parts


def kernel(name, pos, turn):
    return node(name, pos=pos, rot=(0, turn, 0), children=[
        node("Kernel", scale=(1, 0.72, 1.25), mesh=sphere(0.0042, 10, 6), material=mat((1.0, 0.8, 0.16), 0.45)),
        node("Tip", pos=(0, 0, -0.0046), scale=(1, 0.6, 0.6), mesh=sphere(0.0018, 6, 4), material=mat((0.97, 0.92, 0.7), 0.3)),
    ])


def fish(name, length, depth, flank, back, fins, tail, iris):
    """A small fish for live bait: laterally flat, a darker back, a forked tail and coloured fins."""
    profile = [(0, 0.0), (0.3, -0.04), (0.55, -0.12), (0.5, -0.3), (0.4, -0.55), (0.18, -0.82), (0.1, -0.9), (0, -0.91)]
    prof = [(r * depth, y * length) for r, y in profile]
    half = length * 0.45
    fin = mat(fins, 0.3)
    return node(name, children=[
        body_along("Body", (0, 0, half), prof, mat(flank, 0.85), scale=(0.42, 1, 1)),
        body_along("Back", (0, depth * 0.2, half - length * 0.02), [(r * 0.86, y) for r, y in prof], mat(back, 0.6),
                   scale=(0.3, 1, 0.62)),
        # The tail fans out behind the wrist of the tail (the cone's point toward the body).
        node("Tail", pos=(0, 0, half - length * 1.0), rot=ALONG_Z, scale=(0.12, 1, 1.25),
             mesh=cone(depth * 0.42, length * 0.2, 8), material=mat(tail, 0.3)),
        node("Dorsal", pos=(0, depth * 0.5, half - length * 0.45), rot=(-20, 0, 0), scale=(0.12, 1, 1),
             mesh=cone(depth * 0.22, depth * 0.45, 6), material=mat(back, 0.4)),
        node("Pelvic", pos=(0, -depth * 0.42, half - length * 0.45), rot=(200, 0, 0), scale=(0.15, 1, 1),
             mesh=cone(depth * 0.14, depth * 0.3, 6), material=fin),
        node("Anal", pos=(0, -depth * 0.32, half - length * 0.66), rot=(200, 0, 0), scale=(0.15, 1, 1),
             mesh=cone(depth * 0.13, depth * 0.26, 6), material=fin),
        *lure_eyes(half - length * 0.09, depth * 0.06, depth * 0.16, depth * 0.11, mat(iris, 0.8)),
    ])


def baits():
    speck = mat((0.45, 0.22, 0.08), 0.2)
    boilie_dots = [node(f"Speck{i}", pos=(0.0088 * math.cos(a) * math.cos(b), 0.0088 * math.sin(b),
                                          0.0088 * math.sin(a) * math.cos(b)), mesh=sphere(0.0012, 6, 4), material=speck)
                   for i, (a, b) in enumerate([(0.3, 0.4), (1.7, -0.2), (2.9, 0.9), (4.2, 0.1), (5.3, -0.7), (0.9, -1.1)])]
    maggot = [(0, 0.008), (0.0009, 0.0077)]
    for i in range(8):
        y = 0.0072 - i * 0.0019
        r = 0.0017 - 0.0003 * abs(i - 3.5) / 3.5
        maggot += [(r, y), (r * 0.86, y - 0.00095)]
    maggot += [(0.0008, -0.0082), (0, -0.0085)]
    pellet_brown = mat((0.5, 0.32, 0.17), 0.3)
    worm_path = [(i / 8, 0.05 * math.sin(i * 1.1)) for i in range(9)]
    return {
        "bait_maggot": node("Maggot", children=[
            node("Body", rot=ALONG_Z, mesh=lathe(maggot, 10), material=mat((0.95, 0.91, 0.76), 0.45))]),
        "bait_bread": node("Bread", children=[
            node("Flake", scale=(1.4, 0.5, 1.05), mesh=sphere(0.0062, 10, 6), material=mat((0.97, 0.95, 0.86), 0.05)),
            node("Lump", pos=(0.005, 0.0012, 0.003), scale=(1, 0.6, 1), mesh=sphere(0.0036, 8, 6),
                 material=mat((0.95, 0.92, 0.82), 0.05)),
            node("Crumb", pos=(-0.0055, 0.0008, -0.0025), scale=(1, 0.6, 1), mesh=sphere(0.003, 8, 6),
                 material=mat((0.97, 0.95, 0.86), 0.05))]),
        "bait_redworm": node("Redworm", children=chain("Segment", 0.05, 0.0014, worm_path, mat((0.74, 0.3, 0.33), 0.55),
                                                       mat((0.86, 0.48, 0.46), 0.5))),
        "bait_worm": node("Worm", children=chain("Segment", 0.09, 0.0026, [(i / 10, 0.06 * math.sin(i * 0.9))
                                                                         for i in range(11)],
                                                 mat((0.56, 0.25, 0.25), 0.55), mat((0.74, 0.42, 0.38), 0.5))),
        "bait_sweetcorn": node("Sweetcorn", children=[kernel("Kernel0", (-0.0042, 0, 0), 15),
                                                      kernel("Kernel1", (0.0042, 0, 0.001), -20)]),
        "bait_pellet": node("Pellet", children=[
            node("Pellet", mesh=cylinder(0.003, 0.004, 10), material=pellet_brown)]),
        "bait_paste": node("Paste", children=[
            node("Ball", scale=(1, 0.9, 1), mesh=sphere(0.0075, 12, 8), material=mat((0.8, 0.52, 0.46), 0.1)),
            node("Lump", pos=(0.004, 0.004, 0.002), mesh=sphere(0.0035, 8, 6), material=mat((0.76, 0.48, 0.42), 0.1))]),
        "bait_boilie": node("Boilie", children=[
            node("Ball", mesh=sphere(0.009, 14, 10), material=mat((0.96, 0.58, 0.18), 0.2)), *boilie_dots]),
        "bait_big_pellet": node("BigPellet", children=[
            node("Pellet", mesh=cylinder(0.01, 0.012, 14), material=mat((0.33, 0.17, 0.1), 0.6)),
            node("Hole", mesh=cylinder(0.0022, 0.0124, 8), material=mat((0.12, 0.06, 0.04), 0.2))]),
        # A roach of 9 cm, silver with red fins; a rudd of 16 cm, deep and golden.
        "bait_livebait": fish("LiveBait", 0.09, 0.022, (0.8, 0.82, 0.84), (0.28, 0.34, 0.3), (0.85, 0.3, 0.2),
                              (0.5, 0.4, 0.36), (0.85, 0.2, 0.15)),
        "bait_big_livebait": fish("BigLiveBait", 0.16, 0.05, (0.8, 0.68, 0.4), (0.3, 0.3, 0.2), (0.82, 0.28, 0.18),
                                  (0.7, 0.35, 0.22), (0.9, 0.7, 0.2)),
    }


# --- the landing net ----------------------------------------------------------------------------------------

def landing_net():
    """A 1.5 m handle, a 0.5 m hoop on a spreader block and a dark mesh bag hanging from it."""
    pole = mat((0.16, 0.22, 0.18), 0.5)
    cord = mat((0.12, 0.2, 0.14), 0.2)
    centre = 1.76
    hoop_r = 0.25
    bag = [(hoop_r, 0.0), (0.235, -0.12), (0.18, -0.25), (0.09, -0.33), (0, -0.35)]
    cords = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        (r0, y0), (r1, y1) = bag[0], bag[3]
        p0 = (r0 * math.cos(a), y0, centre + r0 * math.sin(a))
        p1 = (r1 * math.cos(a), y1, centre + r1 * math.sin(a))
        d = tuple(b - c for b, c in zip(p1, p0))
        cords.append(node(f"Cord{i}", pos=tuple((b + c) / 2 for b, c in zip(p0, p1)), rot=pointing(d),
                          mesh=cylinder(0.0016, math.sqrt(sum(v * v for v in d)), 4), material=cord))
    return node("Landnet", children=[
        lying("ButtCap", (0, 0, 0), lathe([(0, 0), (0.017, 0), (0.017, 0.015), (0, 0.015)], 12), RUBBER),
        lying("Grip", (0, 0, 0.015), lathe([(0, 0), (0.016, 0), (0.015, 0.28), (0, 0.28)], 12), EVA),
        lying("Pole", (0, 0, 0.295), lathe([(0, 0), (0.013, 0), (0.0125, 0.6), (0, 0.6)], 10), pole),
        lying("Joint", (0, 0, 0.89), lathe([(0, 0), (0.0145, 0), (0.0145, 0.025), (0, 0.025)], 10), GUNMETAL),
        lying("TopSection", (0, 0, 0.915), lathe([(0, 0), (0.011, 0), (0.0105, 0.58), (0, 0.58)], 10), pole),
        node("Spreader", pos=(0, 0, 1.51), mesh=box(0.05, 0.022, 0.05), material=RUBBER),
        node("Hoop", pos=(0, 0, centre), mesh=ring(hoop_r, 0.0055, 28, 6), material=mat((0.1, 0.1, 0.1), 0.5)),
        node("Bag", pos=(0, 0, centre), mesh=lathe(bag, 20),
             material=mat((0.14, 0.28, 0.2), 0.1, alpha=0.45, shader="Transparent")),
        node("MeshRingUpper", pos=(0, -0.12, centre), mesh=ring(0.235, 0.0015, 24, 4), material=cord),
        node("MeshRingLower", pos=(0, -0.25, centre), mesh=ring(0.18, 0.0015, 20, 4), material=cord),
        *cords,
        empty("NetCenter", pos=(0, 0, centre)),
    ])


def models():
    return (rods() + [("Models/Tackle/Reel/Standard", spinning_reel()), ("Models/Tackle/Reel/Casting", casting_reel())]
            + terminal()
            + [("Models/Tackle/Lure/Soft", soft_lure()), ("Models/Tackle/Lure/Hard", hard_lure()),
               ("Models/Tackle/Lure/TopWater", topwater_lure())]
            + [("Models/Tackle/Bait/" + item, root) for item, root in baits().items()]
            + [("Models/Tackle/Landnet", landing_net())])
