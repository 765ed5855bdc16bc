"""The animator controller "Player/Angler": the parameters, layers and states the angler code drives, and
the clips on the figure's bones.

Layer indices are fixed by the code: 0 base (walk, idle, crouch, the put-and-take at a rod support, boat
steering), 1 hand poses, 2 fishing (by "FishingIndex"), 3 the front views of the equipment window, 4 and 5
the rod aim, 6 to 8 the hand devices. Layers 1 and 3 keep their authored weight; the code drives 2 and 4 to 8.
"""
import math

from animlib import Clip, Layer, cond, controller, go, merge, passthrough
from angler import HIPS_Y

SIDES = {"R": ("Right", 1), "L": ("Left", -1)}


def arm(side, lift=0.0, out=0.0, twist=0.0, elbow=0.0, wrist=0.0, wrist_roll=0.0, clavicle=0.0, shrug=0.0,
        protract=0.0):
    """An arm's pose. lift: the upper arm forward (+) or back (-) in degrees; out: away from the body;
    twist: the upper arm turned so a bent forearm points across the body; elbow: the forearm bent up (+);
    wrist: the hand bent back (+, a held rod's tip comes down) or forward; clavicle: the whole arm raised
    from the collarbone; shrug: the shoulder up; protract: the shoulder drawn forward."""
    name, s = SIDES[side]
    p = {(name + "UpperArm", "x"): -lift, (name + "UpperArm", "z"): s * out, (name + "UpperArm", "y"): -s * twist,
         (name + "Forearm", "x"): -elbow, (name + "Hand", "x"): wrist, (name + "Hand", "y"): -s * wrist_roll}
    if clavicle or shrug or protract:
        p[(name + "Shoulder", "x")] = -clavicle
        p[(name + "Shoulder", "z")] = s * shrug
        p[(name + "Shoulder", "y")] = -s * protract
    return p


def fingers(side, curl):
    name, s = SIDES[side]
    return {(name + "Fingers", "z"): -s * curl, (name + "FingerTips", "z"): -s * curl * 1.15}


def leg(side, lift=0.0, out=0.0, knee=0.0, ankle=0.0):
    """lift: the thigh forward (+); knee: the shin bent back (+); ankle: toes up (-) or down (+)."""
    name, s = SIDES[side]
    return {(name + "Thigh", "x"): -lift, (name + "Thigh", "z"): s * out, (name + "Shin", "x"): knee,
            (name + "Foot", "x"): ankle}


def torso(lean=0.0, turn=0.0, chest_lean=0.0, chest_turn=0.0, side=0.0, head=0.0, head_turn=0.0):
    """lean: forward (+) from the hips; turn: to the right (+)."""
    return {("Spine", "x"): lean, ("Spine", "y"): turn, ("Spine", "z"): -side, ("Chest", "x"): chest_lean,
            ("Chest", "y"): chest_turn, ("Head", "x"): head, ("Head", "y"): head_turn}


def hips(y=0.0, z=0.0, turn=0.0, tilt=0.0):
    """y, z: the pelvis moved down (-) or back (-) from where it stands."""
    return {("Hips", "py"): HIPS_Y + y, ("Hips", "pz"): z, ("Hips", "y"): turn, ("Hips", "z"): tilt}


# --- the poses the clips are built from ---------------------------------------------------------------------

STAND = merge(hips(), torso(), arm("R", out=4, elbow=8), arm("L", out=4, elbow=8), leg("R"), leg("L"))

# Carrying the rod while not fishing: the hand in front of the hip, the forearm forward and the rod raised
# ahead of the angler, its tip up about 45 degrees, so that it clears the ground and the bank.
CARRY = arm("R", lift=8, out=10, twist=12, elbow=62, wrist=25)

# Holding the rod out in front, the tip a little up, the left hand at the reel's handle below it.
ROD_FRONT = merge(arm("R", lift=25, out=8, twist=18, elbow=80, wrist=64),
                  arm("L", lift=50, out=0, twist=-5, elbow=35, wrist=20, protract=18))
FISHING = merge(torso(lean=8, turn=10, chest_turn=4), ROD_FRONT)


def add(pose, *deltas):
    """The pose moved by the deltas, channel by channel (angles and positions alike)."""
    out = dict(pose)
    for d in deltas:
        for k, v in d.items():
            out[k] = out.get(k, 0.0) + v
    return out

CROUCH = merge(hips(y=-0.24, z=-0.16), torso(lean=28, head=-18), leg("R", lift=58, out=6, knee=84, ankle=-26),
               leg("L", lift=58, out=6, knee=84, ankle=-26))


def walk_cycle(stride, knee, arms, bob, lean, period, carry=None):
    """A walk or run: the legs swing opposite each other, the arms opposite the legs, the pelvis drops
    at each footfall and rises over the standing leg. With `carry` the right arm holds that pose (a rod
    held up), raised by the body's lean so the rod keeps its angle, swinging only a little with the step."""
    def at(phase):  # phase 0: the right foot strikes the ground ahead, the left pushes off behind
        sw = math.cos(2 * math.pi * phase)

        def one(side, shift):
            lift = stride * math.cos(2 * math.pi * (phase + shift))
            # The knee folds while the foot swings forward (the second half of each leg's cycle) and is
            # nearly straight while it stands.
            bend = knee * max(0.0, -math.sin(2 * math.pi * (phase + shift - 0.05))) ** 1.5 + 5
            # The sole: heel first ahead, toes down as it pushes off, then carried level.
            sole = -0.45 * lift + 0.3 * max(0.0, bend - 5)
            return leg(side, lift=lift, knee=bend, ankle=sole - (-lift + bend))

        return merge(
            hips(y=-bob * abs(math.cos(2 * math.pi * phase)), turn=6 * sw, tilt=2 * math.sin(2 * math.pi * phase)),
            torso(lean=lean, turn=-4 * sw, chest_turn=-5 * sw, head=-lean * 0.6),
            one("R", 0.0), one("L", 0.5),
            arm("R", lift=-arms * sw, out=6, elbow=12 + arms * 0.6 * max(0.0, -sw) + (20 if period < 0.8 else 0))
            if carry is None else add(carry, arm("R", lift=lean - 0.15 * arms * sw)),
            arm("L", lift=arms * sw, out=6, elbow=12 + arms * 0.6 * max(0.0, sw) + (20 if period < 0.8 else 0)),
        )
    steps = 8
    return [(period * i / steps, at(i / steps)) for i in range(steps + 1)]


def base_layer():
    def breathing(name, right):
        return Clip(name, 4.0, loop=True, base=merge(STAND, right), keys=[
            (0.0, {}),
            (1.6, merge(torso(chest_lean=-1.6, head=-1.2), add(right, arm("R", out=1, elbow=1, shrug=1.5)),
                        arm("L", out=5, elbow=9, shrug=1.5), hips(y=0.004))),
            (4.0, {}),
        ])
    hanging = arm("R", out=4, elbow=8)
    idle = breathing("Idle", hanging)
    walk = Clip("Walk", 0.9, loop=True, base=STAND, keys=walk_cycle(24, 55, 22, 0.06, 4, 0.9))
    run = Clip("Run", 0.62, loop=True, base=STAND, keys=walk_cycle(36, 80, 40, 0.08, 12, 0.62))
    # The same with a rod in the right hand ("RightHandPoseIndex" 1): it is carried raised, not trailed.
    idle_rod = breathing("Idle Rod", CARRY)
    walk_rod = Clip("Walk Rod", 0.9, loop=True, base=STAND, keys=walk_cycle(24, 55, 22, 0.06, 4, 0.9, CARRY))
    run_rod = Clip("Run Rod", 0.62, loop=True, base=STAND, keys=walk_cycle(36, 80, 40, 0.08, 12, 0.62, CARRY))
    crouch = Clip("Crouch", 1.0, loop=True, base=merge(STAND, CROUCH))
    # Bends to lay the rod in a support in front and straightens again; the rod changes hands at 0.5 s.
    # The rod held out low and nearly level over the support, as long as it changes hands.
    bow = merge(hips(y=-0.1, z=-0.06), torso(lean=30, head=-20), leg("R", lift=24, knee=34, ankle=-10),
                leg("L", lift=24, knee=34, ankle=-10),
                arm("R", lift=42, out=10, twist=1, elbow=1, wrist=29, clavicle=28, protract=5))
    put_get = Clip("PutGetRodToSupport", 1.0, base=STAND, keys=[(0.0, {}), (0.42, bow), (0.58, bow), (1.0, {})])
    sit = merge(STAND, hips(y=-0.45, z=-0.08), torso(lean=6), leg("R", lift=82, out=8, knee=84, ankle=-2),
                leg("L", lift=82, out=8, knee=84, ankle=-2), arm("R", lift=10, out=10, elbow=40))
    # The left hand on an outboard's tiller behind the angler's left hip.
    steer = Clip("Boat Sterring", 1.0, loop=True, base=merge(sit, arm("L", lift=-25, out=22, elbow=50)))
    steer_left = Clip("Boat Sterring Left", 1.0, loop=True,
                      base=merge(sit, torso(turn=-10), arm("L", lift=-8, out=30, elbow=45)))
    steer_right = Clip("Boat Sterring Right", 1.0, loop=True,
                       base=merge(sit, torso(turn=10), arm("L", lift=-38, out=14, elbow=55)))
    moving = [cond("Speed", "Greater", 0.1)], [cond("Speed", "Less", -0.1)]
    still = [cond("Speed", "Less", 0.1), cond("Speed", "Greater", -0.1)]
    boat = [cond("IsBoatSterring", "If")]
    rod, no_rod = [cond("RightHandPoseIndex", "Equals", 1)], [cond("RightHandPoseIndex", "NotEqual", 1)]

    def on_foot(suffix):
        """Standing, walking and running by the speed, and crouching from the first two."""
        idle_, walk_, run_ = "Idle" + suffix, "Walk" + suffix, "Run" + suffix
        return [
            go(idle_, "Crouch", [cond("Crouch", "If")], 0.35),
            go(idle_, walk_, moving[0], 0.2),
            go(idle_, walk_, moving[1], 0.2),
            go(walk_, "Crouch", [cond("Crouch", "If")], 0.35),
            go(walk_, run_, [cond("Speed", "Greater", 3)], 0.25),
            go(walk_, idle_, still, 0.25),
            go(run_, walk_, [cond("Speed", "Less", 3), cond("Speed", "Greater", 0.1)], 0.25),
            go(run_, idle_, still, 0.3),
        ]
    transitions = [
        go("AnyState", "PutGetRodToSupport", [cond("PutGetRodSupport", "If")], 0.15),
        go("AnyState", "Boat Sterring Left", boat + [cond("BoatSterringDirection", "Less", -0.3)], 0.3),
        go("AnyState", "Boat Sterring Right", boat + [cond("BoatSterringDirection", "Greater", 0.3)], 0.3),
        go("AnyState", "Boat Sterring", boat + [cond("BoatSterringDirection", "Greater", -0.3),
                                                cond("BoatSterringDirection", "Less", 0.3)], 0.3),
        go("PutGetRodToSupport", "Idle", exit_time=1, duration=0.2),
    ] + on_foot("") + [go("Crouch", "Idle", [cond("Crouch", "IfNot")], 0.4)]
    # Taking up or putting away the rod changes the carry in place; the rod states walk and run as the others.
    for plain, carried in (("Idle", "Idle Rod"), ("Walk", "Walk Rod"), ("Run", "Run Rod")):
        transitions.append(go(plain, carried, rod, 0.3))
        transitions.append(go(carried, plain, no_rod, 0.3))
    transitions += on_foot(" Rod")
    for s in ("Boat Sterring", "Boat Sterring Left", "Boat Sterring Right"):
        transitions.append(go(s, "Idle", [cond("IsBoatSterring", "IfNot")], 0.4))
    return Layer("Base Layer", 1, "Idle", [idle, walk, run, idle_rod, walk_rod, run_rod, crouch, put_get, steer,
                                          steer_left, steer_right], transitions)


def hands_layer():
    open_, grip = 12, 82
    states, transitions = [], []
    for right in (0, 1):
        for left in (0, 1):
            name = "Hands " + {(0, 0): "Open", (1, 0): "Right Grip", (0, 1): "Left Grip", (1, 1): "Both Grip"}[
                (right, left)]
            states.append(Clip(name, 1.0, loop=True, base=merge(fingers("R", grip if right else open_),
                                                                fingers("L", grip if left else open_))))
            transitions.append(go("AnyState", name, [cond("RightHandPoseIndex", "Equals", right),
                                                     cond("LeftHandPoseIndex", "Equals", left)], 0.15))
    return Layer("Hands", 1, "Hands Open", states, transitions)


# Arm poses fitted (by solving the figure's joints) so that the grip sits where the comment says, in the
# angler's own space (+X right, +Z ahead), and a rod in it points the way given.
ARMS = {
    # Overhead casts: the rod back over the right shoulder, forward at the release, level after it.
    "near_wind": arm("R", lift=57, twist=9, elbow=86, wrist=25),  # grip by the cheek, rod up and back
    "near_release": arm("R", lift=41, out=4, twist=-2, elbow=85, wrist=84),  # rod 40 degrees up ahead
    "near_follow": arm("R", lift=35, out=1, twist=-10, elbow=40, wrist=84, clavicle=19),  # rod level
    "med_wind": arm("R", lift=84, twist=-5, elbow=86, wrist=51, clavicle=28, protract=25),  # above the head
    "med_release": arm("R", lift=73, out=1, twist=-6, elbow=80, wrist=84),  # rod 65 degrees up ahead
    "med_follow": arm("R", lift=54, twist=-13, elbow=37, wrist=84, clavicle=15),  # rod 10 degrees up
    "far_wind": arm("R", lift=84, twist=13, elbow=86, wrist=25, clavicle=16, protract=25),  # rod flat behind
    "far_release": arm("R", lift=78, out=1, twist=-5, elbow=81, wrist=84),
    "far_follow": arm("R", lift=52, twist=-18, elbow=22, wrist=84, clavicle=26),  # arm out, rod level
    # The strike sweeps the rod up to nearly upright; the fight holds it at 50 degrees.
    "strike": arm("R", lift=45, twist=1, elbow=86, wrist=67),
    "fight": arm("R", lift=29, out=3, twist=8, elbow=86, wrist=67),
    # The rod held high to the right while the fish comes to the hand or the net.
    "rod_high": arm("R", lift=37, out=7, twist=-30, elbow=86, wrist=79, clavicle=19),
    "net_rod": arm("R", lift=84, twist=-30, elbow=86, wrist=59, clavicle=28, protract=17),
    # The left hand: taking the fish, holding it up at the chest, the net dipped ahead and lifted.
    "getfish_L": arm("L", lift=39, twist=3, elbow=70, wrist=4, clavicle=3, protract=9),
    "held_L": arm("L", lift=36, twist=22, elbow=86, wrist=30),
    "net_lower0_L": arm("L", lift=55, twist=1, elbow=56, wrist=84),  # the net's handle level ahead
    "net_down_L": arm("L", lift=51, twist=-4, wrist=84, clavicle=25, protract=4),  # handle 37 degrees down
    "net_up_L": arm("L", lift=84, twist=4, elbow=2, wrist=84, clavicle=28),  # the net raised in front
    "goaway_L": arm("L", lift=59, out=2, twist=-3, elbow=5, protract=10, wrist=10),  # the hand at the water
    "goaway_end_L": arm("L", lift=57, twist=-4, elbow=8, protract=10, wrist=10),
    "tonet_L": arm("L", lift=51, out=20, twist=5, elbow=7, protract=10, wrist=10),  # down to the left side
    "tonet_end_L": arm("L", lift=34, out=2, twist=-4, elbow=32, wrist=-2, clavicle=1),
    # The equipment window: the rod shown up in front; the line end held at eye height or lower.
    "front_rod": arm("R", lift=15, twist=4, elbow=86, wrist=56),
    "front_rod_L": arm("L", lift=-3, twist=12, elbow=73, wrist=-6, protract=17),
    "front_float_L": arm("L", lift=29, twist=13, elbow=86, wrist=-38, protract=4),
    "front_tackle_L": arm("L", lift=6, twist=6, elbow=78, wrist=5, protract=12),
    # The hand devices: a ball at the waist and its underarm throw; the finder's screen at the chest; the
    # slingshot's fork at arm's length with the band drawn to the chin.
    "gb_hold": arm("R", lift=5, out=1, twist=-5, elbow=71, wrist=58, protract=5),
    "gb_back": arm("R", lift=-43, out=24, elbow=50, wrist=-6),
    "gb_release": arm("R", lift=23, out=25, twist=1, elbow=86, wrist=-2),
    "gb_follow": arm("R", lift=59, out=12, twist=-8, elbow=86, wrist=-46),
    "finder": arm("L", lift=14, twist=19, elbow=86, wrist=40),
    "sling_hold": arm("L", lift=68, elbow=44, wrist=22, protract=19),
    "sling_pull": arm("R", lift=55, twist=12, elbow=86),
}
LEFT_BALANCE = arm("L", lift=30, out=14, twist=10, elbow=55, wrist=10)


def cast(name, length, release, kind, wind_torso, follow_torso):
    """An overhead cast: the rod swings back over the right shoulder, comes forward and the line goes at
    `release` (normalized); the bail opens as the rod starts back."""
    keys = [
        (0.0, {}),
        (length * release * 0.6, merge(wind_torso, ARMS[kind + "_wind"], LEFT_BALANCE)),
        (length * release, merge(torso(lean=4, chest_turn=-4, head=-2), ARMS[kind + "_release"], LEFT_BALANCE)),
        (length * min(release + 0.2, 0.85), merge(follow_torso, ARMS[kind + "_follow"],
                                                 arm("L", lift=24, out=10, twist=20, elbow=50, wrist=10))),
        (length, {}),
    ]
    return Clip(name, length, base=FISHING, keys=keys,
                events=[(0.06, "OpenReelBail"), (release, "StartThrowForce")])


def fishing_layer():
    idle = passthrough("Fishing Idle")
    near = cast("Fishing CastNear", 0.9, 0.45, "near", torso(lean=-3, turn=6, chest_turn=6, head=-3),
                torso(lean=6, turn=-4, chest_turn=-6, head=-3))
    medium = cast("Fishing CastMedium", 1.2, 0.5, "med", torso(lean=-6, turn=12, chest_turn=10, head=-4),
                  torso(lean=10, turn=-6, chest_turn=-8, head=-4))
    far = cast("Fishing CastFar", 1.5, 0.52, "far", torso(lean=-10, turn=22, chest_turn=16, head=-5),
               torso(lean=14, turn=-8, chest_turn=-10, head=-5))
    fishing = Clip("Fishing", 3.0, loop=True, base=FISHING, keys=[
        (0.0, {}), (1.5, add(FISHING, torso(lean=0.8, chest_lean=-1.2, head=1), arm("R", wrist=-2))), (3.0, {})])
    # The left hand turns the crank: the forearm and the upper arm swing in step, a quarter turn apart.
    crank = []
    for i in range(9):
        a = 2 * math.pi * i / 8
        crank.append((0.5 * i / 8, add(FISHING, arm("L", lift=5 * math.sin(a), twist=3 * math.cos(a),
                                                     elbow=8 * math.cos(a), wrist=-5 * math.sin(a)))))
    reeling = Clip("Fishing Reeling", 0.5, loop=True, base=FISHING, keys=crank)
    strike = Clip("Fishing Catch", 0.7, base=FISHING, keys=[
        (0.0, {}),
        (0.16, merge(torso(lean=-8, turn=4, chest_turn=4, head=-6), ARMS["strike"])),
        (0.7, merge(torso(lean=-3, turn=6, chest_turn=4), ARMS["fight"])),
    ])
    get_fish = Clip("Fishing GetFish", 1.0, base=merge(FISHING, ARMS["rod_high"]), keys=[
        (0.0, {}), (1.0, merge(torso(lean=6, turn=-6, head=-8), ARMS["getfish_L"]))])
    held = merge(torso(lean=2, turn=-8, head=-10), ARMS["rod_high"], ARMS["held_L"])
    fish_held = Clip("Fishing FishHeld", 2.4, loop=True, base=merge(FISHING, held), keys=[
        (0.0, {}), (1.2, add(held, arm("L", lift=3, twist=-4), torso(head=2))), (2.4, {})])
    # The net in the left hand, its handle along the grip, dipped ahead; the rod held high to lead the fish.
    # The base layer crouches the legs meanwhile ("Crouch").
    bent = torso(lean=28, head=-24)
    net_down = merge(bent, ARMS["net_rod"], ARMS["net_down_L"])
    net_lower = Clip("Fishing LandingNet", 1.2, base=merge(FISHING, bent, ARMS["net_rod"]), keys=[
        (0.0, ARMS["net_lower0_L"]), (1.2, net_down)])
    net_hold = Clip("Fishing LandingNet Hold", 1.0, loop=True, base=merge(FISHING, net_down))
    net_up = Clip("Fishing LandingNet Up", 2.0, base=merge(FISHING, ARMS["net_rod"]), keys=[
        (0.0, net_down), (2.0, merge(torso(lean=12, head=-10), ARMS["net_up_L"]))])
    low = merge(torso(lean=30, head=-22), ARMS["rod_high"])
    go_away = Clip("Fishing FishGoAway", 1.6, base=merge(FISHING, held), keys=[
        (0.0, {}), (0.85, merge(low, ARMS["goaway_L"])),
        (1.6, merge(low, torso(lean=26, head=-20), ARMS["goaway_end_L"]))],
        events=[(0.55, "FishGoAway")])
    to_net = Clip("Fishing PutFishToNet", 1.6, base=merge(FISHING, held), keys=[
        (0.0, {}), (0.85, merge(low, torso(lean=30, turn=-14, head=-22), ARMS["tonet_L"])),
        (1.6, merge(low, torso(lean=26, turn=-10, head=-20), ARMS["tonet_end_L"]))],
        events=[(0.55, "FishPutToNet")])

    by_index = [(0, idle), (1, near), (2, medium), (3, far), (4, fishing), (5, get_fish), (6, fish_held),
                (7, net_lower), (8, net_up), (9, go_away), (10, to_net)]
    states = [c for _, c in by_index] + [reeling, strike, net_hold]
    transitions = [
        go("Fishing", "Fishing Catch", [cond("Catch", "If")], 0.06),
        go("Fishing Reeling", "Fishing Catch", [cond("Catch", "If")], 0.06),
        go("Fishing", "Fishing Reeling", [cond("ReelingSpeed", "Greater", 0.05)], 0.2),
        go("Fishing Reeling", "Fishing", [cond("ReelingSpeed", "Less", 0.05)], 0.25),
        go("Fishing Catch", "Fishing", exit_time=1, duration=0.3),
        go("Fishing LandingNet", "Fishing LandingNet Hold", [cond("LandingNetSpeed", "Less", 0.05)], 0.3),
        go("Fishing LandingNet Hold", "Fishing LandingNet", [cond("LandingNetSpeed", "Greater", 0.5)], 0.3),
    ]
    # Every state goes to the state of a new index; the strike finishes before it goes back to fishing.
    for index, target in by_index:
        for source in states:
            if source is target or (index == 4 and source.name in ("Fishing Catch", "Fishing Reeling")):
                continue
            if index == 7 and source.name == "Fishing LandingNet Hold":
                continue
            duration = 0.12 if index in (1, 2, 3) else 0.3
            transitions.append(go(source.name, target.name, [cond("FishingIndex", "Equals", index)], duration))
    return Layer("Fishing", 0, "Fishing Idle", states, transitions)


LEFT_ARM = {"LeftShoulder", "LeftUpperArm", "LeftForearm", "LeftHand", "Head"}
RIGHT_ARM = {"RightShoulder", "RightUpperArm", "RightForearm", "RightHand", "Head"}


def front_view_layer():
    """While a slot of the set is chosen: the rod shown up in front (1), the line end raised in the left
    hand so the float or sinker hangs at eye height (2), or lower for a hook, bait, feeder or lure (3)."""
    states = [
        passthrough("FrontView None"),
        Clip("FrontView Rod", 1.0, loop=True, base=merge(torso(head=-6), ARMS["front_rod"], ARMS["front_rod_L"]),
             only=LEFT_ARM | RIGHT_ARM),
        Clip("FrontView Float", 1.0, loop=True, base=merge(torso(head=-4), ARMS["front_rod"], ARMS["front_float_L"]),
             only=LEFT_ARM | RIGHT_ARM),
        Clip("FrontView Tackle", 1.0, loop=True,
             base=merge(torso(head=-12), ARMS["front_rod"], ARMS["front_tackle_L"]), only=LEFT_ARM | RIGHT_ARM),
    ]
    transitions = [go("AnyState", s.name, [cond("FrontViewIndex", "Equals", i)], 0.3) for i, s in enumerate(states)]
    return Layer("FrontView", 1, "FrontView None", states, transitions)


def aim_layers():
    """The rod stick: each state runs from the fishing pose (time 0) to the full turn (time 1), played at
    the stick's deflection, so it never advances by itself (speed 0)."""
    def aim(name, full):
        # Only what the aim changes: the rest of the fishing layer (the breathing, the crank) shows through.
        changed = {k for k, v in full.items() if abs(v - FISHING.get(k, 0.0)) > 1e-6}
        return Clip(name, 1.0, speed=0, base=FISHING, keys=[(0.0, {}), (1.0, full)], linear=True, only=changed)

    def turn(sign):
        return add(FISHING, torso(turn=sign * 24, chest_turn=sign * 12), arm("R", out=sign * 6))
    left_right = Layer("Fishing Arm LeftRight", 0, "Fishing Arm TurnLeft",
                       [aim("Fishing Arm TurnLeft", turn(-1)), aim("Fishing Arm TurnRight", turn(1))], [])
    # The tip raised about 40 degrees, or lowered to the water.
    up_down = Layer("Fishing Arm UpDown", 0, "Fishing Arm TurnUp", [
        aim("Fishing Arm TurnUp", add(FISHING, arm("R", lift=10, elbow=5, wrist=-25))),
        aim("Fishing Arm TurnDown", add(FISHING, arm("R", lift=-12, elbow=-8, wrist=17)))], [])
    return left_right, up_down


def device_layers():
    """A device is held over whatever the angler does; each layer moves only the arm that holds it (and
    the head that looks at it), so the walk goes on under it."""
    finder = Layer("FishFinder", 0, "FishFinder Hold", [
        Clip("FishFinder Hold", 1.0, loop=True, base=merge(torso(head=-14), ARMS["finder"]), only=LEFT_ARM)], [])
    throw = Clip("Groundbait Throw", 1.0, base=STAND, keys=[
        (0.0, ARMS["gb_hold"]),
        (0.3, merge(torso(lean=8, turn=16, chest_turn=10), ARMS["gb_back"])),
        (0.5, merge(torso(lean=2, turn=-6, chest_turn=-6), ARMS["gb_release"])),
        (0.75, merge(torso(turn=-10, chest_turn=-8), ARMS["gb_follow"])),
        (1.0, {}),
    ], events=[(0.5, "GroundbaitStartThrow")], only=RIGHT_ARM | {"Spine", "Chest"})
    groundbait = Layer("Groundbait", 0, "Groundbait Empty", [
        passthrough("Groundbait Empty"),
        Clip("Groundbait Hold", 1.0, loop=True, base=merge(STAND, torso(head=-6), ARMS["gb_hold"]),
             only=RIGHT_ARM | {"Spine", "Chest"}),
        throw,
    ], [
        go("Groundbait Hold", "Groundbait Throw", [cond("GroundbaitHandThrow", "If")], 0.1),
        go("Groundbait Empty", "Groundbait Throw", [cond("GroundbaitHandThrow", "If")], 0.1),
        go("Groundbait Empty", "Groundbait Hold", [cond("IsGroundbait", "If")], 0.25),
        go("Groundbait Hold", "Groundbait Empty", [cond("IsGroundbait", "IfNot")], 0.25),
        go("Groundbait Throw", "Groundbait Empty", exit_time=1, duration=0.2),
    ])
    slingshot = Layer("Slingshot", 0, "Slingshot Hold", [
        Clip("Slingshot Hold", 1.0, loop=True,
             base=merge(torso(turn=-8, head=-4), ARMS["sling_hold"], ARMS["sling_pull"]),
             only=LEFT_ARM | RIGHT_ARM | {"Spine"})], [])
    return finder, groundbait, slingshot


PARAMETERS = [
    {"name": "FrontViewIndex", "type": "Int"},
    {"name": "RightHandPoseIndex", "type": "Int"},
    {"name": "LeftHandPoseIndex", "type": "Int"},
    {"name": "FishingIndex", "type": "Int"},
    {"name": "Crouch", "type": "Bool"},
    {"name": "Catch", "type": "Trigger"},
    {"name": "LandingNetSpeed", "type": "Float", "float": 1},
    {"name": "GroundbaitHandThrow", "type": "Trigger"},
    {"name": "IsGroundbait", "type": "Bool"},
    {"name": "PutGetRodSupport", "type": "Trigger"},
    {"name": "IsBoatSterring", "type": "Bool"},
    {"name": "BoatSterringDirection", "type": "Float"},
    # Ours: the walk needs the angler's speed and the crank clip the reeling speed (see the models' README).
    {"name": "Speed", "type": "Float"},
    {"name": "ReelingSpeed", "type": "Float"},
]


def build(bone_paths, rest):
    left_right, up_down = aim_layers()
    finder, groundbait, slingshot = device_layers()
    layers = [base_layer(), hands_layer(), fishing_layer(), front_view_layer(), left_right, up_down, finder,
              groundbait, slingshot]
    return controller(PARAMETERS, layers, bone_paths, rest)
