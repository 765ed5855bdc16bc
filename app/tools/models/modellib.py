"""Building blocks for the model templates: nodes, procedural meshes, materials and the JSON writer.

A model is a tree of nodes; a node carries at most one mesh (a MeshRenderer of one of the engine's
procedural shapes) and children. Positions in metres, rotations in Euler degrees as templates take them.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TEMPLATES = os.path.join(ROOT, "data", "templates")
ANIMATORS = os.path.join(ROOT, "data", "animators")


def _num(v):
    """Numbers as short as they read back: 0.1 not 0.10000000000000001, 2 not 2.0."""
    r = round(float(v), 4)
    if r == 0:
        r = 0.0
    return int(r) if r == int(r) else r


def vec(*v):
    return [_num(x) for x in v]


# --- materials ----------------------------------------------------------------------------------------------

def mat(color, gloss=0.1, emission=None, alpha=1.0, shader="Standard"):
    m = {"shader": shader, "colors": [{"name": "_Color", "value": vec(*color, alpha)}]}
    if emission:
        m["colors"].append({"name": "_EmissionColor", "value": vec(*emission, 1)})
    m["floats"] = [{"name": "_Glossiness", "value": _num(gloss)}]
    return m


# --- meshes -------------------------------------------------------------------------------------------------

def box(sx, sy, sz):
    return {"shape": "box", "size": vec(sx, sy, sz)}


def sphere(r, segments=12, rings=8):
    return {"shape": "sphere", "radius": _num(r), "segments": segments, "rings": rings}


def capsule(r, h, segments=12, rings=8):
    return {"shape": "capsule", "radius": _num(r), "height": _num(h), "segments": segments, "rings": rings}


def cylinder(r, h, segments=12):
    return {"shape": "cylinder", "radius": _num(r), "height": _num(h), "segments": segments}


def cone(r, h, segments=12):
    return {"shape": "cone", "radius": _num(r), "height": _num(h), "segments": segments}


def lathe(profile, segments=12, sweep=360):
    m = {"shape": "lathe", "profile": [vec(r, y) for r, y in profile], "segments": segments}
    if sweep != 360:
        m["sweep"] = _num(sweep)
    return m


def ring(radius, wire, segments=16, wire_segments=6, sweep=360):
    """A torus about the y axis (a line guide, a hoop, an eye); with a sweep below 360 an open arc."""
    profile = []
    for i in range(wire_segments + 1):
        a = 2 * math.pi * i / wire_segments
        profile.append((radius + wire * math.cos(a), wire * math.sin(a)))
    return lathe(profile, segments, sweep)


# --- nodes --------------------------------------------------------------------------------------------------

def node(name, pos=None, rot=None, scale=None, mesh=None, material=None, children=(), components=(),
         shadows=True):
    n = {"name": name}
    if pos is not None and any(abs(p) > 1e-9 for p in pos):
        n["position"] = vec(*pos)
    if rot is not None and any(abs(r) > 1e-9 for r in rot):
        n["rotation"] = vec(*rot)
    if scale is not None and any(abs(s - 1) > 1e-9 for s in scale):
        n["scale"] = vec(*scale)
    comps = list(components)
    if mesh is not None:
        r = {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}
        if not shadows:
            r["castShadows"] = False
        comps.insert(0, r)
    if comps:
        n["components"] = comps
    kids = [c for c in children if c is not None]
    if kids:
        n["children"] = kids
    return n


def nested(name, template, pos=None, rot=None, scale=None):
    """An instance of another model template in this one."""
    n = node(name, pos=pos, rot=rot, scale=scale)
    n["template"] = template
    return n


def pointing(direction):
    """Euler degrees that turn a +Y shape (a cylinder, a cone) to point along `direction`."""
    dx, dy, dz = direction
    m = math.sqrt(dx * dx + dy * dy + dz * dz)
    dx, dy, dz = dx / m, dy / m, dz / m
    return (math.degrees(math.acos(max(-1.0, min(1.0, dy)))), math.degrees(math.atan2(dx, dz)), 0.0)


def empty(name, pos=None, rot=None, children=()):
    """A pivot or a named point without a mesh."""
    return node(name, pos=pos, rot=rot, children=children)


def find(n, path):
    for part in path.split("/"):
        n = next(c for c in n.get("children", []) if c["name"] == part)
    return n


def paths(n, prefix=""):
    """Every object's path below n, from n (n itself excluded)."""
    out = []
    for c in n.get("children", []):
        p = prefix + c["name"]
        out.append(p)
        out += paths(c, p + "/")
    return out


# --- writing ------------------------------------------------------------------------------------------------

def _dump(v, indent, lead=0, width=116):
    """JSON with small objects and number lists on one line, larger ones spread out; `lead` is what stands
    before the value on its first line."""
    flat = json.dumps(v, ensure_ascii=False)
    if not isinstance(v, (dict, list)) or indent + lead + len(flat) <= width or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            key = json.dumps(k) + ": "
            items.append(pad + key + _dump(x, indent + 2, len(key), width))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _dump(x, indent + 2, 0, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = _dump(doc, 0) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def write_template(name, root):
    return write(os.path.join(TEMPLATES, name + ".json"), {"object": root})


def write_animator(name, doc):
    return write(os.path.join(ANIMATORS, name + ".json"), doc)
