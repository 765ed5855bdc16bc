#!/usr/bin/env python3
"""Writes the game's model templates (data/templates/Models/**) and the angler's animator controller
(data/animators/Player/Angler.json) from the descriptions in this folder. The JSON files are what the game
reads; change the models here and run this again:  python3 app/tools/models/make_models.py
"""
import os
import sys

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import angler  # noqa: E402
import angler_anim  # noqa: E402
import modellib  # noqa: E402
import tackle  # noqa: E402


def bone_paths(figure):
    """Every object of the figure by its own name, as a path from the root (the animator's object)."""
    out = {}
    for p in modellib.paths(figure):
        out.setdefault(p.split("/")[-1], p)
    return out


def main():
    figure = angler.figure()
    written = [modellib.write_template("Models/Angler/Angler", figure)]
    bones = bone_paths(figure)
    rest = {}
    for bone in bones:
        for ch in ("x", "y", "z", "px", "pz"):
            rest[(bone, ch)] = 0.0
        rest[(bone, "py")] = 0.0
    rest[("Hips", "py")] = angler.HIPS_Y
    written.append(modellib.write_animator("Player/Angler", angler_anim.build(bones, rest)))
    for name, root in tackle.models():
        written.append(modellib.write_template(name, root))
    for w in written:
        print(os.path.relpath(w, modellib.ROOT))


if __name__ == "__main__":
    main()
