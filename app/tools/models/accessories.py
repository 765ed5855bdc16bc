"""The bank accessories' models: rod pods and bank sticks, bite alarms with their light, keep nets that reach
from the bank into the water, groundbait balls, the slingshot, the fish finder and its probe. Real sizes.

Supports and nets point along +Z, away from the angler who stands behind them; their origin is on the
ground (a support) or on the water's surface at the net's mouth (a net). A rod laid on a support has its
butt at the place's `Rod<i>` point and lies along that point's +Z, tilted up over the water. A bite alarm's
origin is where it screws onto its post; the rod lies in the groove on its top, its light faces the angler.
"""
import math

from modellib import box, cone, cylinder, empty, lathe, mat, node, pointing, ring, sphere
from tackle import ACROSS_X, BRASS, RUBBER
from tackle import CHROME as STAINLESS

ALUMINIUM_BLACK = mat((0.1, 0.11, 0.12), 0.45)
ALUMINIUM_GREEN = mat((0.16, 0.24, 0.17), 0.45)
PLASTIC_BLACK = mat((0.09, 0.09, 0.1), 0.35)

# A rod lies this many degrees above level, butt low, tip over the water.
ROD_TILT = 14
# Where a rod's butt rests and where the rod crosses the front rests, along a support.
REAR_Z, FRONT_Z = -0.3, 0.5
REAR_Y = 0.3
FRONT_Y = REAR_Y + (FRONT_Z - REAR_Z) * math.tan(math.radians(ROD_TILT))
# An alarm stands this tall from its post's top to the groove the rod lies in.
ALARM_HEIGHT = 0.065
# The slingshot's prong tips stand this high above its grip; the pouch rests between them.
SLINGSHOT_TIP_Y = 0.13


def rod_between(name, p0, p1, r, material, segments=8):
    """A cylinder from p0 to p1."""
    d = tuple(b - a for a, b in zip(p0, p1))
    length = math.sqrt(sum(v * v for v in d))
    mid = tuple((a + b) / 2 for a, b in zip(p0, p1))
    return node(name, pos=mid, rot=pointing(d), mesh=cylinder(r, length, segments), material=material)


def butt_rest(name, pos, material):
    """The rear grip a rod's butt lies in: a rubber cradle with two raised cheeks."""
    return node(name, pos=pos, children=[
        node("Cradle", pos=(0, -0.008, 0), mesh=box(0.05, 0.012, 0.05), material=material),
        node("CheekLeft", pos=(-0.021, 0.006, 0), mesh=box(0.008, 0.03, 0.05), material=material),
        node("CheekRight", pos=(0.021, 0.006, 0), mesh=box(0.008, 0.03, 0.05), material=material),
    ])


def front_rest(name, pos):
    """The front rest of a place, one piece (it hides when an alarm takes its post): a rubber butterfly."""
    return node(name, pos=pos, mesh=lathe([(0, 0), (0.012, 0), (0.03, 0.018), (0.036, 0.03), (0.03, 0.032),
                                           (0.012, 0.016), (0, 0.014)], 6), scale=(1, 1, 0.45), material=RUBBER)


def places(count, spacing):
    return [(i - (count - 1) / 2) * spacing for i in range(count)]


def support_places(xs):
    """Per place: the rod's butt point, the front rest and the alarm's post top, with the rest of the place."""
    parts = []
    for i, x in enumerate(xs):
        post_top = FRONT_Y - ALARM_HEIGHT
        parts += [
            empty(f"Rod{i}", pos=(x, REAR_Y, REAR_Z), rot=(-ROD_TILT, 0, 0)),
            empty(f"Alarm{i}", pos=(x, post_top, FRONT_Z)),
            front_rest(f"FrontRest{i}", (x, post_top + ALARM_HEIGHT - 0.03, FRONT_Z)),
        ]
    return parts


def rod_pod(name, frame, fittings, count=3, spacing=0.2):
    """A rod pod: a front and a rear buzz bar joined by a centre bar, each bar on a pair of splayed legs; the
    butt rests stand on the rear bar, the front rests (or alarms) on threaded posts of the front bar."""
    xs = places(count, spacing)
    half = (xs[-1] - xs[0]) / 2 + 0.07
    rear_bar_y, front_bar_y = REAR_Y - 0.06, FRONT_Y - ALARM_HEIGHT - 0.05
    children = [
        node("RearBar", pos=(0, rear_bar_y, REAR_Z), rot=ACROSS_X, mesh=cylinder(0.011, 2 * half, 10), material=frame),
        node("FrontBar", pos=(0, front_bar_y, FRONT_Z), rot=ACROSS_X, mesh=cylinder(0.011, 2 * half, 10), material=frame),
        rod_between("CentreBar", (0, rear_bar_y, REAR_Z), (0, front_bar_y, FRONT_Z), 0.013, frame),
    ]
    for side, sx in (("Left", -1), ("Right", 1)):
        for end, z, y in (("Rear", REAR_Z, rear_bar_y), ("Front", FRONT_Z, front_bar_y)):
            top = (sx * (half - 0.02), y, z)
            foot = (sx * (half + 0.09), 0.0, z + (0.08 if end == "Front" else -0.08))
            children += [rod_between(f"{end}Leg{side}", top, foot, 0.008, frame, 8),
                         node(f"{end}Foot{side}", pos=foot, mesh=cylinder(0.025, 0.008, 10), material=RUBBER),
                         node(f"{end}Clamp{side}", pos=top, mesh=sphere(0.016, 10, 6), material=fittings)]
    for i, x in enumerate(xs):
        children += [
            rod_between(f"RearPost{i}", (x, rear_bar_y, REAR_Z), (x, REAR_Y - 0.02, REAR_Z), 0.006, fittings, 8),
            butt_rest(f"ButtRest{i}", (x, REAR_Y - 0.012, REAR_Z), RUBBER),
            rod_between(f"FrontPost{i}", (x, front_bar_y, FRONT_Z), (x, FRONT_Y - ALARM_HEIGHT, FRONT_Z), 0.006,
                        fittings, 8),
        ]
    return node(name, children=children + support_places(xs))


def bank_stick_holder():
    """A rod holder of one place: two bank sticks pushed into the ground, a butt grip on the rear one, the
    front rest (or an alarm) on the front one."""
    stick = ALUMINIUM_BLACK
    return node("BankStick", children=[
        rod_between("RearStick", (0, -0.15, REAR_Z), (0, REAR_Y - 0.02, REAR_Z), 0.008, stick),
        node("RearSpike", pos=(0, -0.16, REAR_Z), rot=(180, 0, 0), mesh=cone(0.008, 0.04, 8), material=STAINLESS),
        butt_rest("ButtRest0", (0, REAR_Y - 0.012, REAR_Z), RUBBER),
        rod_between("FrontStick", (0, -0.15, FRONT_Z), (0, FRONT_Y - ALARM_HEIGHT, FRONT_Z), 0.009, stick),
        node("FrontSpike", pos=(0, -0.16, FRONT_Z), rot=(180, 0, 0), mesh=cone(0.009, 0.04, 8), material=STAINLESS),
        node("FrontCollar", pos=(0, 0.02, FRONT_Z), mesh=cylinder(0.014, 0.03, 10), material=STAINLESS),
        *support_places([0.0]),
    ])


# --- bite alarms --------------------------------------------------------------------------------------------

def bite_alarm(name, body_color, led_color, style):
    """An alarm on its post: a body, the roller in the groove on top the rod lies in, and the light facing
    the angler (-Z). The light comes first: its second material is the one that lights up."""
    led_dim = mat(tuple(c * 0.45 for c in led_color), 0.7)
    glow = mat(tuple(c * 0.45 for c in led_color), 0.7, emission=(0, 0, 0))
    body = mat(body_color, 0.4)
    light = node("Light", pos=(0, 0.032, -0.052), scale=(1, 1, 0.6), mesh=sphere(0.013, 12, 8), material=led_dim)
    light["components"][0]["materials"].append(glow)
    if style == "bell":
        parts = [
            node("Body", pos=(0, 0.02, 0), mesh=box(0.03, 0.04, 0.09), material=body),
            node("Bell", pos=(0, 0.055, 0.025), mesh=lathe([(0, 0.03), (0.006, 0.028), (0.012, 0.016), (0.017, 0.0),
                                                              (0.015, 0.0), (0, 0.0)], 12), material=BRASS),
            node("Clapper", pos=(0, 0.052, 0.025), mesh=sphere(0.004, 8, 6), material=STAINLESS),
        ]
    else:
        parts = [
            node("Body", pos=(0, 0.028, 0), mesh=box(0.036, 0.05, 0.1), material=body),
            node("Nose", pos=(0, 0.028, 0.052), mesh=box(0.03, 0.044, 0.008), material=PLASTIC_BLACK),
            node("Grille", pos=(0.0185, 0.024, 0.012), mesh=box(0.002, 0.022, 0.04), material=PLASTIC_BLACK),
            node("VolumeKnob", pos=(-0.02, 0.034, 0.02), rot=ACROSS_X, mesh=cylinder(0.007, 0.005, 10),
                 material=STAINLESS),
        ]
    groove = [
        node("EarLeft", pos=(-0.015, ALARM_HEIGHT - 0.006, 0.0), mesh=box(0.006, 0.022, 0.05), material=PLASTIC_BLACK),
        node("EarRight", pos=(0.015, ALARM_HEIGHT - 0.006, 0.0), mesh=box(0.006, 0.022, 0.05), material=PLASTIC_BLACK),
        node("Roller", pos=(0, ALARM_HEIGHT - 0.012, 0.0), rot=ACROSS_X, mesh=cylinder(0.008, 0.022, 10),
             material=STAINLESS),
        node("Thread", pos=(0, 0.0, 0.0), mesh=cylinder(0.007, 0.012, 8), material=STAINLESS),
    ]
    return node(name, children=[light] + parts + groove)


# --- keep nets ----------------------------------------------------------------------------------------------

def keep_net(name, length):
    """A round keep net: the mouth at the water's surface by the bank, held by an arm from a bank stick
    behind it, the hoops and the mesh running down and away into the water."""
    cord = mat((0.1, 0.16, 0.11), 0.2)
    hoop = mat((0.12, 0.18, 0.13), 0.35)
    mesh = mat((0.12, 0.24, 0.16), 0.1, alpha=0.5, shader="Transparent")
    r = 0.22
    slope = 32  # the net's axis, degrees below level
    axis = (0.0, -math.sin(math.radians(slope)), math.cos(math.radians(slope)))
    # A lathe's +Y turned onto the axis; the hoops stand across it.
    across = (90 + slope, 0, 0)
    # The mouth stands half out of the water, so that it shows where the net is.
    mouth = (0.0, 0.1, 0.0)
    hoops = max(4, int(round(length / 0.3)))
    children = []
    for i in range(hoops + 1):
        t = length * i / hoops
        c = tuple(m + a * t for m, a in zip(mouth, axis))
        children.append(node(f"Hoop{i}", pos=c, rot=across,
                             mesh=ring(r, 0.007 if i == 0 else 0.004, 24, 5), material=hoop if i else STAINLESS))
    mid = tuple(m + a * length / 2 for m, a in zip(mouth, axis))
    children.append(node("Mesh", pos=mid, rot=across,
                         mesh=lathe([(r, -length / 2), (r, length / 2),
                                     (r * 0.6, length / 2 + 0.02), (0.0, length / 2 + 0.03)], 20), material=mesh))
    for k in range(6):
        a = 2 * math.pi * k / 6
        off = (r * math.cos(a), mouth[1] + r * math.sin(a) * math.cos(math.radians(slope)),
               r * math.sin(a) * math.sin(math.radians(slope)))
        end = tuple(o + a_ * length for o, a_ in zip(off, axis))
        children.append(rod_between(f"Cord{k}", off, end, 0.0015, cord, 4))
    # The arm from the mouth's top back up to the bank stick, and the stick into the ground.
    top = (0.0, mouth[1] + r * math.cos(math.radians(slope)), r * math.sin(math.radians(slope)))
    lock = (0.0, 0.55, -1.0)
    children += [
        node("AngleLock", pos=top, mesh=box(0.03, 0.03, 0.04), material=PLASTIC_BLACK),
        rod_between("Arm", top, lock, 0.009, ALUMINIUM_BLACK),
        node("StickHead", pos=lock, mesh=box(0.03, 0.03, 0.03), material=PLASTIC_BLACK),
        rod_between("BankStick", lock, (0.0, -0.25, -1.0), 0.009, ALUMINIUM_BLACK),
        empty("Mouth"),
    ]
    return node(name, children=children)


# --- groundbait ---------------------------------------------------------------------------------------------

def groundbait_ball(name, color, crumb):
    """A hand-pressed ball of about 80 g, lumpy, with crumbs of its mix stuck on it."""
    base = mat(color, 0.05)
    bits = mat(crumb, 0.05)
    spots = [(0.4, 0.5), (1.9, -0.2), (3.1, 0.8), (4.3, 0.0), (5.4, -0.6), (0.9, -1.0), (2.6, 1.2)]
    children = [node("Ball", scale=(1.0, 0.9, 1.05), mesh=sphere(0.028, 10, 8), material=base)]
    for i, (a, b) in enumerate(spots):
        p = (0.026 * math.cos(a) * math.cos(b), 0.024 * math.sin(b), 0.027 * math.sin(a) * math.cos(b))
        children.append(node(f"Crumb{i}", pos=p, mesh=sphere(0.006 if i % 2 else 0.0045, 6, 4),
                             material=bits if i % 3 else base))
    return node(name, children=children)


# --- the slingshot ------------------------------------------------------------------------------------------

def slingshot():
    """A groundbait catapult's frame, held by its handle (the origin), fork up (+Y), shooting along +Z; the
    elastic runs from `ElasticLeft` and `ElasticRight` on the prong tips to the pouch (its own model)."""
    wood = mat((0.17, 0.18, 0.2), 0.5)
    grip = mat((0.08, 0.08, 0.09), 0.15)
    tip_y, tip_x = SLINGSHOT_TIP_Y, 0.045
    return node("Slingshot", children=[
        node("Grip", pos=(0, -0.01, 0), mesh=cylinder(0.014, 0.1, 10), material=grip),
        node("Butt", pos=(0, -0.062, 0), mesh=sphere(0.015, 10, 6), material=grip),
        node("Yoke", pos=(0, 0.05, 0), mesh=sphere(0.016, 10, 6), material=wood),
        rod_between("ProngLeft", (0, 0.05, 0), (-tip_x, tip_y, 0), 0.008, wood),
        rod_between("ProngRight", (0, 0.05, 0), (tip_x, tip_y, 0), 0.008, wood),
        node("TipLeft", pos=(-tip_x, tip_y, 0), mesh=sphere(0.009, 8, 6), material=wood),
        node("TipRight", pos=(tip_x, tip_y, 0), mesh=sphere(0.009, 8, 6), material=wood),
        empty("ElasticLeft", pos=(-tip_x, tip_y + 0.004, 0)),
        empty("ElasticRight", pos=(tip_x, tip_y + 0.004, 0)),
    ])


def slingshot_pouch():
    """The leather pouch a ball sits in, across the pull (its origin is the ball's place)."""
    leather = mat((0.3, 0.19, 0.11), 0.15)
    return node("SlingshotPouch", children=[
        node("Leather", pos=(0, 0, 0), scale=(0.5, 0.75, 1.3), mesh=sphere(0.024, 10, 6), material=leather),
        node("TabLeft", pos=(0, 0, -0.03), mesh=box(0.006, 0.012, 0.014), material=leather),
        node("TabRight", pos=(0, 0, 0.03), mesh=box(0.006, 0.012, 0.014), material=leather),
    ])


# --- the fish finder ----------------------------------------------------------------------------------------

def fish_finder():
    """A hand unit held at its lower end, its long side along +Z, the screen on its +Y face (toward the
    angler's eyes in the hold)."""
    shell = mat((0.16, 0.17, 0.19), 0.4)
    screen = mat((0.05, 0.16, 0.22), 0.8, emission=(0.03, 0.12, 0.16))
    return node("FishFinder", children=[
        node("Body", pos=(0, 0, 0.055), mesh=box(0.075, 0.028, 0.15), material=shell),
        node("Bezel", pos=(0, 0.0145, 0.078), mesh=box(0.064, 0.002, 0.07), material=PLASTIC_BLACK),
        node("Screen", pos=(0, 0.0157, 0.078), mesh=box(0.056, 0.0012, 0.06), material=screen),
        node("ButtonA", pos=(-0.018, 0.0152, 0.022), mesh=cylinder(0.006, 0.003, 8), material=mat((0.8, 0.3, 0.1), 0.4)),
        node("ButtonB", pos=(0.0, 0.0152, 0.022), mesh=cylinder(0.006, 0.003, 8), material=PLASTIC_BLACK),
        node("ButtonC", pos=(0.018, 0.0152, 0.022), mesh=cylinder(0.006, 0.003, 8), material=PLASTIC_BLACK),
        node("Antenna", pos=(0.028, 0, 0.145), mesh=cylinder(0.004, 0.05, 6), material=PLASTIC_BLACK),
        node("Strap", pos=(0, -0.016, 0.0), mesh=box(0.05, 0.006, 0.03), material=RUBBER),
    ])


def fish_finder_probe():
    """The castable sonar puck, floating half under at the water's surface (its origin)."""
    return node("FishFinderProbe", children=[
        node("Hull", pos=(0, -0.012, 0), mesh=lathe([(0, -0.012), (0.03, -0.01), (0.042, 0.0), (0.04, 0.012),
                                                      (0.025, 0.022), (0, 0.024)], 16), material=PLASTIC_BLACK),
        node("Top", pos=(0, 0.01, 0), mesh=lathe([(0, 0.0), (0.04, 0.0), (0.03, 0.012), (0, 0.015)], 16),
             material=mat((0.95, 0.42, 0.08), 0.5)),
        node("Beacon", pos=(0, 0.027, 0), mesh=sphere(0.006, 8, 6), material=mat((0.2, 0.9, 0.3), 0.6, emission=(0.1, 0.5, 0.15))),
    ])


def models():
    out = [
        ("Models/Accessories/RodPod", rod_pod("RodPod", ALUMINIUM_GREEN, STAINLESS)),
        ("Models/Accessories/RodPodPro", rod_pod("RodPodPro", ALUMINIUM_BLACK, BRASS, spacing=0.22)),
        ("Models/Accessories/BankStick", bank_stick_holder()),
        ("Models/Accessories/BiteAlarmBell", bite_alarm("BiteAlarmBell", (0.2, 0.2, 0.22), (0.9, 0.55, 0.1), "bell")),
        ("Models/Accessories/BiteAlarm", bite_alarm("BiteAlarm", (0.12, 0.13, 0.15), (0.85, 0.05, 0.04), "electronic")),
        ("Models/Accessories/BiteAlarmPro", bite_alarm("BiteAlarmPro", (0.18, 0.2, 0.28), (0.1, 0.35, 0.95), "electronic")),
        ("Models/Accessories/KeepNet150", keep_net("KeepNet150", 1.5)),
        ("Models/Accessories/KeepNet250", keep_net("KeepNet250", 2.5)),
        ("Models/Accessories/KeepNet350", keep_net("KeepNet350", 3.5)),
        ("Models/Accessories/GroundbaitRoach", groundbait_ball("GroundbaitRoach", (0.72, 0.6, 0.36), (0.9, 0.82, 0.5))),
        ("Models/Accessories/GroundbaitBream", groundbait_ball("GroundbaitBream", (0.45, 0.3, 0.17), (0.66, 0.5, 0.28))),
        ("Models/Accessories/GroundbaitTench", groundbait_ball("GroundbaitTench", (0.3, 0.3, 0.18), (0.5, 0.42, 0.2))),
        ("Models/Accessories/GroundbaitCarp", groundbait_ball("GroundbaitCarp", (0.55, 0.22, 0.12), (0.85, 0.7, 0.3))),
        ("Models/Accessories/Slingshot", slingshot()),
        ("Models/Accessories/SlingshotPouch", slingshot_pouch()),
        ("Models/Accessories/FishFinder", fish_finder()),
        ("Models/Accessories/FishFinderProbe", fish_finder_probe()),
    ]
    return out
