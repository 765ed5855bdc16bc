"""Poses, clips and layers turned into an animator controller document (engine/anim/AnimatorController.h).

A pose maps (bone, channel) to a value: channels "x", "y", "z" are the bone's local Euler angles in degrees,
"px", "py", "pz" its local position. A clip is a list of (seconds, pose) keys over the clip's own base pose;
every channel of a layer is keyed in every state of that layer, so a state never leaves a bone where the
previous state put it, and the base layer keys every channel any layer moves, so a layer that fades out
hands the bone back to the base pose.
"""
import math

from modellib import _num

CHANNEL_PROPERTY = {"x": "localEulerAngles.x", "y": "localEulerAngles.y", "z": "localEulerAngles.z",
                    "px": "localPosition.x", "py": "localPosition.y", "pz": "localPosition.z"}


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


class Clip:
    def __init__(self, name, length=1.0, loop=False, keys=None, base=None, events=(), speed=1.0, linear=False,
                 only=None):
        """`only`: the bones (or (bone, channel) pairs) the clip moves; an upper layer's clip moves no more
        than it needs, so the layers under it show through everywhere else."""
        self.name = name
        self.length = length
        self.loop = loop
        self.base = base or {}
        self.keys = [(t, merge(self.base, p)) for t, p in (keys or [(0, {})])]
        if only is not None:
            self.keys = [(t, {k: v for k, v in p.items() if k in only or k[0] in only}) for t, p in self.keys]
        self.events = list(events)
        self.speed = speed
        self.linear = linear
        self.passthrough = False

    def channels(self):
        out = set()
        for _, p in self.keys:
            out |= set(p)
        return out

    def value(self, channel, key_pose, rest):
        return key_pose.get(channel, self.base.get(channel, rest[channel]))


def passthrough(name, length=1.0):
    """A state that moves nothing: its layer shows the layers below it."""
    c = Clip(name, length, loop=True)
    c.keys = []
    c.passthrough = True
    return c


def _tangents(times, values, loop, length, linear):
    n = len(values)
    if linear:
        ins, outs = [0.0] * n, [0.0] * n
        for i in range(n):
            if i > 0:
                ins[i] = (values[i] - values[i - 1]) / (times[i] - times[i - 1])
            if i + 1 < n:
                outs[i] = (values[i + 1] - values[i]) / (times[i + 1] - times[i])
        return ins, outs
    seam = loop and n > 2 and abs(times[0]) < 1e-6 and abs(times[-1] - length) < 1e-6
    slopes = []
    for i in range(n):
        if 0 < i < n - 1:
            (pv, pt), (nv, nt) = (values[i - 1], times[i - 1]), (values[i + 1], times[i + 1])
        elif seam:
            # The first and last keys of a loop are one moment: both take the slope across the seam.
            (pv, pt), (nv, nt) = (values[-2], times[-2] - length), (values[1], times[1])
        else:
            slopes.append(0.0)  # a clip that starts or ends at rest eases in and out
            continue
        t, v = times[i], values[i]
        left, right = (v - pv) / (t - pt), (nv - v) / (nt - t)
        if left * right <= 0:
            slopes.append(0.0)  # a turning point: the curve goes no further than the key
        else:
            # Limited so the curve never overshoots its keys (a bone kept within the angles it may take).
            m = (nv - pv) / (nt - pt)
            slopes.append(math.copysign(min(abs(m), 3 * abs(left), 3 * abs(right)), m))
    return slopes, slopes


def _curve(path, channel, times, values, loop, length, linear):
    if max(values) - min(values) < 1e-4:
        keys = [{"time": 0, "value": _num(values[0])}]
    else:
        ins, outs = _tangents(times, values, loop, length, linear)
        keys = []
        for t, v, i, o in zip(times, values, ins, outs):
            k = {"time": _num(t), "value": _num(v)}
            if abs(i) > 1e-6:
                k["inTangent"] = _num(i)
            if abs(o) > 1e-6:
                k["outTangent"] = _num(o)
            keys.append(k)
    return {"path": path, "component": "Transform", "property": CHANNEL_PROPERTY[channel], "keys": keys}


class Layer:
    def __init__(self, name, weight, default, states, transitions):
        self.name = name
        self.weight = weight
        self.default = default
        self.states = states
        self.transitions = transitions

    def channels(self):
        out = set()
        for s in self.states:
            out |= s.channels()
        return out


def check_pose(bone_paths, clip):
    for t, pose in clip.keys:
        for (bone, ch), v in pose.items():
            assert bone in bone_paths, f"{clip.name}: no bone {bone}"
            # Past 90 degrees about X the angles read back from the rotation are another triple.
            assert ch != "x" or -89.5 < v < 89.5, f"{clip.name} at {t}: {bone}.x = {v}"


def controller(parameters, layers, bone_paths, rest):
    """The document: `layers[0]` is the base layer and keys every channel that any layer moves."""
    every = set()
    for layer in layers:
        every |= layer.channels()
    doc_layers = []
    for index, layer in enumerate(layers):
        channels = every if index == 0 else layer.channels()
        states = []
        for clip in layer.states:
            check_pose(bone_paths, clip)
            st = {"name": clip.name, "length": _num(clip.length)}
            if clip.speed != 1:
                st["speed"] = _num(clip.speed)
            if clip.loop:
                st["loop"] = True
            if clip.events:
                st["events"] = [{"time": _num(t), "method": m} for t, m in clip.events]
            if not clip.passthrough:
                times = [t for t, _ in clip.keys]
                curves = []
                for bone, ch in sorted(channels, key=lambda c: (bone_paths[c[0]], c[1])):
                    values = [clip.value((bone, ch), p, rest) for _, p in clip.keys]
                    curves.append(_curve(bone_paths[bone], ch, times, values, clip.loop, clip.length, clip.linear))
                st["curves"] = curves
            states.append(st)
        entry = {"name": layer.name}
        if index > 0:
            entry["weight"] = _num(layer.weight)
        entry["defaultState"] = layer.default
        entry["states"] = states
        entry["transitions"] = layer.transitions
        doc_layers.append(entry)
    return {"parameters": parameters, "layers": doc_layers}


# --- transitions --------------------------------------------------------------------------------------------

def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = _num(threshold)
    return c


def go(frm, to, conditions=(), duration=0.25, exit_time=None, offset=0):
    t = {"from": frm, "to": to}
    if conditions:
        t["conditions"] = list(conditions)
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = _num(exit_time)
    if duration:
        t["duration"] = _num(duration)
    if offset:
        t["offset"] = _num(offset)
    return t
