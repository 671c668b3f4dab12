#!/usr/bin/env python3
"""Checks of build_uidata.py: sources it must refuse, and what it writes for good ones."""
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_uidata  # noqa: E402


class BuildTest(unittest.TestCase):
    def build(self, files):
        """Writes the source files, runs the tool; (exit code, outputs by name)."""
        with tempfile.TemporaryDirectory() as src, tempfile.TemporaryDirectory() as out:
            for name, content in files.items():
                path = os.path.join(src, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(content if isinstance(content, str) else json.dumps(content))
            code = build_uidata.main(["--src", src, "--out", out])
            outputs = {}
            for root, _, names in os.walk(out):
                for n in names:
                    rel = os.path.relpath(os.path.join(root, n), out)
                    with open(os.path.join(root, n), encoding="utf-8") as f:
                        outputs[rel] = json.load(f)
            return code, outputs

    def test_refuses_broken_sources(self):
        form = lambda controls, **extra: {"forms/f.json": dict({"form": "f", "controls": controls}, **extra)}
        cases = {
            "duplicate name": form([{"type": 1, "name": "a"}, {"type": 2, "name": "a"}]),
            "type out of range": form([{"type": 23, "name": "a"}]),
            "no name": form([{"type": 1}]),
            "unknown field": form([{"type": 1, "name": "a", "colour": [1, 2, 3]}]),
            "bad position": form([{"type": 1, "name": "a", "pos": [1]}]),
            "bad align": form([{"type": 1, "name": "a", "align": "up"}]),
            "bad colour": form([{"type": 1, "name": "a", "color": [300, 0, 0]}]),
            "unknown action": form([], inAction="nothing"),
            "missing layout": {"forms/f.json": {"form": "f", "layout": "elsewhere"}},
            "broken json": {"forms/f.json": "{"},
            "bad parameter": {"actions.json": {"actions": [{"id": 1, "root": {"key": 4, "params": ["x"]}}]}},
            "duplicate action": {"actions.json": {"actions": [{"id": 1, "root": {"key": 0}}, {"id": 1, "root": {"key": 0}}]}},
            "bad cell": {"gamedata.json": {"tables": [{"type": 0, "elements": [[{"a": 1}]]}]}},
            "bad text": {"i18n/en.json": {"k": 3}},
        }
        for what, files in cases.items():
            with self.subTest(what):
                code, _ = self.build(files)
                self.assertEqual(code, 1)

    def test_types_parameters_and_expands_shorthands(self):
        code, out = self.build({
            "actions.json": {"actions": [
                {"id": 3, "name": "m", "root": {"key": 4, "params": [1, [2, 3]]}},
                {"id": 4, "root": {"key": 58, "params": [1, "form", "child", 2]}},
                {"id": 5, "root": {"key": 0, "params": [{"vec3": [1, 2, 3]}, 7, 0.5]}},
            ]},
            "forms/f.json": {"form": "f", "inAction": "m", "controls": [
                {"type": 1, "name": "a", "align": "top-right", "scale": 2, "children": [{"type": 2, "name": "b"}]}]},
        })
        self.assertEqual(code, 0)
        actions = out["gameaction.bin"]
        self.assertEqual(actions["floats"], [1.0, 0.5])     # key 4's first parameter is a float
        self.assertEqual(actions["ints"], [1, 2, 7])
        self.assertEqual(actions["vec2"], [[2.0, 3.0]])
        self.assertEqual(actions["vec3"], [[1.0, 2.0, 3.0]])
        self.assertEqual(actions["strings"], ["form", "child"])
        self.assertEqual(actions["actions"][1]["root"]["params"], [0, 0, 1, 1])
        form = out[os.path.join("UI", "uiform.bin")]["forms"][0]
        self.assertEqual((form["layout"], form["inAction"], form["outAction"], form["modal"]), ("f", 3, -1, True))
        control = out[os.path.join("UI", "uicontrol.bin")]["layouts"][0]["controls"][0]
        self.assertEqual((control["alignH"], control["alignV"], control["scale"]), ("right", "top", [2, 2]))
        self.assertEqual(control["children"][0]["name"], "b")
        for name in ("gamedata.bin", os.path.join("i18n", "i18n.bin"), os.path.join("Scene", "scene.config")):
            self.assertIn("format", out[name])


if __name__ == "__main__":
    unittest.main()
