#!/usr/bin/env python3
"""Builds the UI and data framework's asset files from their readable JSON sources.

    build_uidata.py --src SOURCE_DIR --out ASSETS_DIR

Sources (all optional; a missing one builds an empty file):
    SOURCE_DIR/forms/*.json      one form (and its layout) per file
    SOURCE_DIR/scene.json        frame animations
    SOURCE_DIR/actions.json      game actions, parameters written as values
    SOURCE_DIR/gamedata.json     editor data tables, sounds, variables, skeletons
    SOURCE_DIR/i18n/<tag>.json   texts of one language tag

Outputs under ASSETS_DIR: UI/uiform.bin, UI/uicontrol.bin, Scene/scene.config, gameaction.bin,
gamedata.bin, i18n/i18n.bin. The formats are described in FORMATS.md beside this script.
Errors name the file and the place in it; any error fails the build.
"""
import argparse
import glob
import json
import math
import os
import sys

VERSION = 1
CONTROL_TYPES = 23
H_ALIGN = {"none", "left", "center", "right"}
V_ALIGN = {"none", "top", "center", "bottom"}
CONTROL_KEYS = {
    "type", "name", "pos", "size", "anchor", "scale", "rotation", "z", "tag", "visible", "opacity",
    "color", "alignH", "alignV", "align", "touch", "swallow", "template", "image", "text", "font",
    "fontSize", "textColor", "props", "children",
}

# Parameter types of the action factories by key, used to type bare parameter values.
F, I, V2, V3, S = "float", "int", "vec2", "vec3", "string"
PARAM_TYPES = {
    3: [I], 4: [F, V2], 5: [F, V2], 6: [F, F, F], 7: [F, F, F], 8: [F, V3], 9: [F, V3],
    10: [F, F, F], 11: [F, F, F], 12: [F, V2, F, I], 13: [F, V2, F, I], 14: [F, V2, V2, V2],
    15: [F, V2, V2, V2], 16: [F], 17: [F], 18: [F, I], 19: [F, I, I, I], 20: [F, I, I, I],
    21: [F, I], 22: [F], 23: [F] * 7, 24: [F, F] + [V2] * 10, 25: [F, F] + [V2] * 10,
    26: [F] + [V2] * 10, 27: [F] + [V2] * 10, 43: [I], 44: [I], 45: [S], 46: [S], 49: [S],
    52: [S], 54: [S], 55: [S], 56: [S], 57: [I], 58: [I, S, S, I], 59: [I],
}
FACTORY_KEYS = 60  # keys 0 to 59
# Parameters that name another game action: written as its id or its name.
ACTION_ID_PARAMS = {(44, 0), (58, 3)}


class BuildError(Exception):
    pass


def fail(where, message):
    raise BuildError(f"{where}: {message}")


def load_json(path):
    try:
        with open(path, "r", encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(path, f"cannot read JSON ({e})")


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def check_numbers(where, v, count):
    if not isinstance(v, list) or len(v) != count or not all(is_number(x) for x in v):
        fail(where, f"expected a list of {count} numbers, got {json.dumps(v)}")


def write(out_dir, name, document):
    path = os.path.join(out_dir, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":"))
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# --- actions ---------------------------------------------------------------------------------

class Pools:
    def __init__(self):
        self.lists = {I: [], F: [], V2: [], V3: [], S: []}
        self.index = {I: {}, F: {}, V2: {}, V3: {}, S: {}}

    def add(self, kind, value):
        key = json.dumps(value)
        found = self.index[kind].get(key)
        if found is None:
            found = len(self.lists[kind])
            self.lists[kind].append(value)
            self.index[kind][key] = found
        return found


def typed_param(where, raw, expected):
    """(kind, value) of one parameter: {"int": 3}, {"vec2": [x, y]} ... or a bare value."""
    if isinstance(raw, dict):
        if len(raw) != 1:
            fail(where, "a typed parameter has exactly one of int, float, vec2, vec3, string")
        (kind, value), = raw.items()
    else:
        value = raw
        if expected:
            kind = expected
        elif isinstance(raw, str):
            kind = S
        elif isinstance(raw, list):
            kind = V2 if len(raw) == 2 else V3
        elif is_number(raw):
            kind = I if float(raw).is_integer() else F
        else:
            fail(where, f"cannot type parameter {json.dumps(raw)}")
    if kind == I:
        if not is_number(value) or not float(value).is_integer():
            fail(where, f"int parameter expected, got {json.dumps(value)}")
        return kind, int(value)
    if kind == F:
        if not is_number(value):
            fail(where, f"float parameter expected, got {json.dumps(value)}")
        return kind, float(value)
    if kind == V2:
        check_numbers(where, value, 2)
        return kind, [float(x) for x in value]
    if kind == V3:
        check_numbers(where, value, 3)
        return kind, [float(x) for x in value]
    if kind == S:
        if not isinstance(value, str):
            fail(where, f"string parameter expected, got {json.dumps(value)}")
        return kind, value
    fail(where, f"unknown parameter type {kind!r}")


def build_record(where, record, pools, action_names, depth=0):
    if depth > 64:
        fail(where, "actions nest too deep")
    if not isinstance(record, dict):
        fail(where, "an action record is an object")
    key = record.get("key")
    if not is_int(key) or not 0 <= key < FACTORY_KEYS:
        fail(where, f"key must be an integer 0 to {FACTORY_KEYS - 1}")
    expected = PARAM_TYPES.get(key, [])
    raw_params = record.get("params", [])
    if not isinstance(raw_params, list):
        fail(f"{where}.params", "a list expected")
    params = []
    for i, raw in enumerate(raw_params):
        if (key, i) in ACTION_ID_PARAMS and isinstance(raw, str):
            if raw not in action_names:
                fail(f"{where}.params[{i}]", f"no game action named {raw!r}")
            raw = action_names[raw]
        kind, value = typed_param(f"{where}.params[{i}]", raw, expected[i] if i < len(expected) else None)
        params.append(pools.add(kind, value))
    raw_children = record.get("children", [])
    if not isinstance(raw_children, list):
        fail(f"{where}.children", "a list expected")
    children = [build_record(f"{where}.children[{i}]", c, pools, action_names, depth + 1)
                for i, c in enumerate(raw_children)]
    out = {"key": key}
    if params:
        out["params"] = params
    if children:
        out["children"] = children
    return out


def build_actions(src):
    path = os.path.join(src, "actions.json")
    doc = load_json(path) if os.path.exists(path) else {"actions": []}
    pools = Pools()
    entries, ids, names = [], set(), {}
    # First the ids and names, so that a record may name any action of the file.
    for i, a in enumerate(doc.get("actions", [])):
        where = f"{path}: actions[{i}]"
        if not isinstance(a, dict):
            fail(where, "an action is an object")
        aid = a.get("id")
        if not is_int(aid) or aid < 0:
            fail(where, "id must be a non-negative integer")
        if aid in ids:
            fail(where, f"duplicate action id {aid}")
        ids.add(aid)
        name = a.get("name")
        if name is not None:
            if not isinstance(name, str) or not name:
                fail(where, "name must be a non-empty string")
            if name in names:
                fail(where, f"duplicate action name {name!r}")
            names[name] = aid
        entries.append((where, aid, name, a))
    actions = []
    for where, aid, name, a in entries:
        entry = {"id": aid, "root": build_record(f"{where}.root", a.get("root"), pools, names)}
        if name is not None:
            entry["name"] = name
        actions.append(entry)
    document = {"format": "qel.gameaction", "version": VERSION, "ints": pools.lists[I],
                "floats": pools.lists[F], "vec2": pools.lists[V2], "vec3": pools.lists[V3],
                "strings": pools.lists[S], "actions": actions}
    return document, names


# --- forms and layouts -----------------------------------------------------------------------

def build_control(where, c, names):
    if not isinstance(c, dict):
        fail(where, "a control is an object")
    unknown = set(c) - CONTROL_KEYS
    if unknown:
        fail(where, f"unknown fields {sorted(unknown)}")
    ctype = c.get("type")
    if not is_int(ctype) or not 0 <= ctype < CONTROL_TYPES:
        fail(where, f"type must be an integer 0 to {CONTROL_TYPES - 1}")
    name = c.get("name")
    if not isinstance(name, str) or not name:
        fail(where, "name must be a non-empty string")
    if name in names:
        fail(where, f"control name {name!r} used twice in this layout")
    names.add(name)
    where = f"{where} ({name})"
    out = {"type": ctype, "name": name}
    for key, count in (("pos", 2), ("size", 2), ("anchor", 2), ("scale", 2)):
        if key in c:
            value = c[key]
            if key == "scale" and is_number(value):
                value = [value, value]
            check_numbers(f"{where}.{key}", value, count)
            out[key] = value
    for key in ("color", "textColor"):
        if key in c:
            v = c[key]
            if not isinstance(v, list) or len(v) not in (3, 4) or not all(
                    is_int(x) and 0 <= x <= 255 for x in v):
                fail(f"{where}.{key}", "a colour is [r, g, b] or [r, g, b, a] of 0 to 255")
            out[key] = v
    for key in ("rotation", "fontSize"):
        if key in c:
            if not is_number(c[key]):
                fail(f"{where}.{key}", "a number expected")
            out[key] = c[key]
    for key in ("z", "tag", "opacity"):
        if key in c:
            if not is_int(c[key]):
                fail(f"{where}.{key}", "an integer expected")
            out[key] = c[key]
    if "opacity" in out and not 0 <= out["opacity"] <= 255:
        fail(f"{where}.opacity", "0 to 255")
    for key in ("visible", "touch", "swallow", "template"):
        if key in c:
            if not isinstance(c[key], bool):
                fail(f"{where}.{key}", "true or false expected")
            out[key] = c[key]
    for key in ("image", "text", "font"):
        if key in c:
            if not isinstance(c[key], str):
                fail(f"{where}.{key}", "a string expected")
            out[key] = c[key]
    # "align": "top-left" is short for alignV "top" and alignH "left".
    align_h, align_v = c.get("alignH"), c.get("alignV")
    if "align" in c:
        for part in str(c["align"]).split("-"):
            if part in ("left", "right"):
                align_h = part
            elif part in ("top", "bottom"):
                align_v = part
            elif part == "center":
                align_h = align_h or "center"
                align_v = align_v or "center"
            else:
                fail(f"{where}.align", f"unknown edge {part!r}")
    if align_h is not None:
        if align_h not in H_ALIGN:
            fail(f"{where}.alignH", f"one of {sorted(H_ALIGN)}")
        out["alignH"] = align_h
    if align_v is not None:
        if align_v not in V_ALIGN:
            fail(f"{where}.alignV", f"one of {sorted(V_ALIGN)}")
        out["alignV"] = align_v
    if "props" in c:
        if not isinstance(c["props"], dict):
            fail(f"{where}.props", "an object expected")
        out["props"] = c["props"]
    children = c.get("children", [])
    if not isinstance(children, list):
        fail(f"{where}.children", "a list expected")
    if children:
        out["children"] = [build_control(f"{where}.children[{i}]", ch, names) for i, ch in enumerate(children)]
    return out


def resolve_action(where, value, action_names):
    if value is None:
        return -1
    if isinstance(value, str):
        if value not in action_names:
            fail(where, f"no game action named {value!r}")
        return action_names[value]
    if is_int(value):
        return value
    fail(where, "an action id or name expected")


def build_forms(src, action_names):
    forms, layouts = [], []
    seen_forms, seen_layouts = set(), set()
    for path in sorted(glob.glob(os.path.join(src, "forms", "*.json"))):
        doc = load_json(path)
        entries = doc if isinstance(doc, list) else [doc]
        for i, f in enumerate(entries):
            where = f"{path}[{i}]" if isinstance(doc, list) else path
            if not isinstance(f, dict):
                fail(where, "a form is an object")
            name = f.get("form")
            if not isinstance(name, str) or not name:
                fail(where, "form must be a non-empty name")
            if name in seen_forms:
                fail(where, f"form {name!r} defined twice")
            seen_forms.add(name)
            layout = f.get("layout", name)
            modal = f.get("modal", True)
            if not isinstance(modal, bool):
                fail(f"{where}.modal", "true or false expected")
            forms.append({"name": name, "layout": layout, "modal": modal,
                          "inAction": resolve_action(f"{where}.inAction", f.get("inAction"), action_names),
                          "outAction": resolve_action(f"{where}.outAction", f.get("outAction"), action_names)})
            if "controls" not in f:
                continue  # the form reuses another form's layout
            if layout in seen_layouts:
                fail(where, f"layout {layout!r} defined twice")
            seen_layouts.add(layout)
            size = f.get("size", [720, 1280])
            check_numbers(f"{where}.size", size, 2)
            names = set()
            controls = [build_control(f"{where}.controls[{j}]", c, names) for j, c in enumerate(f["controls"])]
            layouts.append({"name": layout, "size": size, "controls": controls})
    for form in forms:
        if form["layout"] not in seen_layouts:
            fail(src, f"form {form['name']!r} names layout {form['layout']!r}, which no form file defines")
    return ({"format": "qel.uiform", "version": VERSION, "forms": forms},
            {"format": "qel.uicontrol", "version": VERSION, "layouts": layouts})


# --- scene, editor data, texts -------------------------------------------------------------

def build_frame(where, f):
    if isinstance(f, str):
        return {"image": f}
    if not isinstance(f, dict):
        fail(where, "a frame is an image name or an object")
    out = {}
    if "image" in f:
        out["image"] = f["image"]
    if "duration" in f:
        if not is_number(f["duration"]) or f["duration"] < 0:
            fail(f"{where}.duration", "a non-negative number expected")
        out["duration"] = f["duration"]
    for key in ("offset", "scale"):
        if key in f:
            check_numbers(f"{where}.{key}", f[key], 2)
            out[key] = f[key]
    for key in ("rotation", "opacity"):
        if key in f:
            if not is_number(f[key]):
                fail(f"{where}.{key}", "a number expected")
            out[key] = f[key]
    return out


def build_scene(src):
    path = os.path.join(src, "scene.json")
    doc = load_json(path) if os.path.exists(path) else {"animations": []}
    animations, ids, names = [], set(), set()
    for i, a in enumerate(doc.get("animations", [])):
        where = f"{path}: animations[{i}]"
        aid, name = a.get("id"), a.get("name")
        if not is_int(aid) or aid < 0 or aid in ids:
            fail(where, "id must be a unique non-negative integer")
        if not isinstance(name, str) or not name or name in names:
            fail(where, "name must be a unique non-empty string")
        ids.add(aid)
        names.add(name)
        out = {"id": aid, "name": name, "actions": []}
        if "size" in a:
            check_numbers(f"{where}.size", a["size"], 2)
            out["size"] = a["size"]
        for j, act in enumerate(a.get("actions", [])):
            w = f"{where}.actions[{j}]"
            entry = {"id": act.get("id", j), "loop": bool(act.get("loop", True))}
            if "sequences" in act:
                entry["sequences"] = [{"frames": [build_frame(f"{w}.sequences[{k}].frames[{n}]", fr)
                                                  for n, fr in enumerate(seq.get("frames", []))]}
                                      for k, seq in enumerate(act["sequences"])]
            else:
                entry["frames"] = [build_frame(f"{w}.frames[{n}]", fr) for n, fr in enumerate(act.get("frames", []))]
            out["actions"].append(entry)
        animations.append(out)
    return {"format": "qel.scene", "version": VERSION, "animations": animations}


def check_cell(where, cell):
    atoms = cell if isinstance(cell, list) else [cell]
    for atom in atoms:
        if not (is_number(atom) or isinstance(atom, (str, bool))):
            fail(where, f"a cell holds numbers and texts, got {json.dumps(cell)}")


def build_gamedata(src):
    path = os.path.join(src, "gamedata.json")
    doc = load_json(path) if os.path.exists(path) else {}
    tables, types = [], set()
    for i, t in enumerate(doc.get("tables", [])):
        where = f"{path}: tables[{i}]"
        ttype = t.get("type")
        if not is_int(ttype) or ttype < 0 or ttype in types:
            fail(where, "type must be a unique non-negative integer")
        types.add(ttype)
        elements = t.get("elements", [])
        for e, row in enumerate(elements):
            if not isinstance(row, list):
                fail(f"{where}.elements[{e}]", "an element is a list of fields")
            for k, cell in enumerate(row):
                check_cell(f"{where}.elements[{e}][{k}]", cell)
        tables.append({"type": ttype, "elements": elements})
    sounds = doc.get("sounds", [])
    if not all(isinstance(s, str) for s in sounds):
        fail(f"{path}: sounds", "a list of file names expected")
    variables = doc.get("variables", [])
    for i, v in enumerate(variables):
        if not isinstance(v.get("id"), int) or not isinstance(v.get("value", 0), int) or not -32768 <= v.get("value", 0) <= 32767:
            fail(f"{path}: variables[{i}]", "an id and a 16-bit value expected")
    skeletons = doc.get("skeletons", {})
    return {"format": "qel.gamedata", "version": VERSION, "tables": tables, "sounds": sounds,
            "variables": variables, "skeletons": skeletons}


def build_i18n(src):
    languages = {}
    for path in sorted(glob.glob(os.path.join(src, "i18n", "*.json"))):
        tag = os.path.splitext(os.path.basename(path))[0]
        doc = load_json(path)
        if not isinstance(doc, dict):
            fail(path, "an object of key to text expected")
        for key, text in doc.items():
            if not (isinstance(text, str) or (isinstance(text, list) and text and all(isinstance(t, str) for t in text))):
                fail(f"{path}: {key}", "a text or a list of texts expected")
        languages[tag] = doc
    return {"format": "qel.i18n", "version": VERSION, "languages": languages}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    try:
        actions, action_names = build_actions(args.src)
        forms, controls = build_forms(args.src, action_names)
        outputs = {
            "gameaction.bin": actions,
            "UI/uiform.bin": forms,
            "UI/uicontrol.bin": controls,
            "Scene/scene.config": build_scene(args.src),
            "gamedata.bin": build_gamedata(args.src),
            "i18n/i18n.bin": build_i18n(args.src),
        }
    except BuildError as e:
        print(f"uidata: {e}", file=sys.stderr)
        return 1
    for name, document in outputs.items():
        write(args.out, name, document)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
