"""Tests of tools/font_subset.py: what it collects, what --check reports, and what the subset holds.

Each case builds a small tree (assets/ and src/) in a temporary folder and runs the tool on it with
--root, against the game's font as the tool finds it.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(REPO, "tools", "font_subset.py")
sys.path.insert(0, os.path.join(REPO, "tools"))

import font_subset  # noqa: E402  (exits with one line when fontTools is missing)
from fontTools.ttLib import TTFont  # noqa: E402

FONT = font_subset.default_font(REPO)
FONT_CMAP = TTFont(FONT).getBestCmap()

# A document whose strings sit at several depths; the text is what a label shows.
SCENE = {
    "name": "Menu",
    "objects": [
        {"name": "Title", "components": [{"type": "Text", "text": "开始\n游戏"}]},
        {"name": "Play", "components": [{"type": "Button"}, {"type": "Text", "text": "继续"}]},
    ],
}

# C++ source of a game layer: the comment says which literals the tool must read and which not.
GAME_SOURCE = r'''// "废" in a line comment is not shown
/* "弃" in a block comment
   is not shown either */
static inline const char* kEscaped = "\u7B49";        // escaped: 等
static inline const char* kUtf8 = u8"级";
static inline const char* kRaw = R"x(满 ")x";
static inline const char* kQuote = "a\"b 使";
constexpr char32_t kChar = U'丢';
constexpr int kThousand = 1'000; const char* kAfter = "用";
'''
# Characters GAME_SOURCE must and must not yield.
GAME_SOURCE_SHOWN = "等级满使用"
GAME_SOURCE_HIDDEN = "废弃丢"

# Engine code: only literals on a line that writes a label count.
ENGINE_SOURCE = '''void Fill(Text* label) {
    label->text = "商店";
    Log::Info("商城 is only logged");
}
'''


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_tree(root, extra_files=()):
    write(root, "assets/scenes/Menu.json", json.dumps(SCENE, ensure_ascii=False))
    write(root, "src/meta/Labels.h", GAME_SOURCE)
    write(root, "src/platform/ui/Fill.cpp", ENGINE_SOURCE)
    for rel, text in extra_files:
        write(root, rel, text)


def run(root, *args):
    return subprocess.run([sys.executable, TOOL, "--root", root, *args], capture_output=True, text=True,
                          encoding="utf-8")


def listed(root):
    """{character: first place} from --list."""
    r = run(root, "--list")
    assert r.returncode == 0, r.stderr
    out = {}
    for line in r.stdout.splitlines():
        code, ch, where = line.split("\t")
        assert chr(int(code[2:], 16)) == ch, line
        out[ch] = where
    return out


class CollectTest(unittest.TestCase):
    def test_what_is_collected_and_where(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            got = listed(root)
        cases = [
            # (character, first place, or None when it must not be collected)
            ("开", "assets/scenes/Menu.json:$.objects[0].components[0].text"),
            ("继", "assets/scenes/Menu.json:$.objects[1].components[1].text"),
            ("M", "assets/scenes/Menu.json:$.name"),  # every string value, not only "text"
            ("等", "src/meta/Labels.h:4"),
            ("级", "src/meta/Labels.h:5"),
            ("满", "src/meta/Labels.h:6"),
            ("使", "src/meta/Labels.h:7"),
            ("用", "src/meta/Labels.h:9"),
            ("商", "src/platform/ui/Fill.cpp:2"),
            ("店", "src/platform/ui/Fill.cpp:2"),
            ("城", None),
            ("废", None),
            ("弃", None),
            ("丢", None),
        ]
        for ch, where in cases:
            with self.subTest(ch=ch):
                self.assertEqual(got.get(ch), where)
        for c in range(0x20, 0x7F):
            self.assertIn(chr(c), got)
        self.assertFalse([ch for ch in got if ord(ch) < 0x20], "control characters are never drawn")


class CheckTest(unittest.TestCase):
    def test_missing_characters_are_named_with_their_first_use(self):
        with tempfile.TemporaryDirectory() as root:
            bad_scene = {"objects": [{"components": [{"type": "Text", "text": "奖\ue000"}]}]}
            make_tree(root, [
                ("assets/scenes/Bad.json", json.dumps(bad_scene)),
                ("src/combat/Bad.cpp", '#include "x.h"\n\nconst char* k = "\ue001 and \ue000";\n'),
            ])
            self.assertNotIn(0xE000, FONT_CMAP)
            self.assertNotIn(0xE001, FONT_CMAP)
            r = run(root, "--check", "--font", FONT)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertEqual(sorted(r.stdout.splitlines()), [
                "\ue000 U+E000 assets/scenes/Bad.json:$.objects[0].components[0].text",
                "\ue001 U+E001 src/combat/Bad.cpp:3",
            ])
            self.assertIn("lacks 2 character(s)", r.stderr)

            out = os.path.join(root, "out", "game.ttf")
            r = run(root, "--out", out, "--font", FONT)
            self.assertEqual(r.returncode, 1)
            self.assertFalse(os.path.exists(out), "no subset is written when a glyph is missing")

    def test_good_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            r = run(root, "--check", "--font", FONT)
            self.assertEqual((r.returncode, r.stdout), (0, ""), r.stderr)

    def test_bad_input_is_one_clear_line(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, [("assets/templates/Broken.json", '{"name": "x",}')])
            r = run(root, "--check", "--font", FONT)
            self.assertEqual(r.returncode, 2)
            self.assertIn("assets/templates/Broken.json", r.stderr)
            self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)

            os.remove(os.path.join(root, "assets/templates/Broken.json"))
            r = run(root, "--check", "--font", os.path.join(root, "assets/scenes/Menu.json"))
            self.assertEqual(r.returncode, 2)
            self.assertIn("not a readable font", r.stderr)


class SubsetTest(unittest.TestCase):
    def test_subset_holds_exactly_the_collected_characters_the_font_has(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            collected = listed(root)
            out = os.path.join(root, "web", "game.ttf")
            r = run(root, "--out", out, "--font", FONT)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("%d bytes" % os.path.getsize(out), r.stdout)
            sub = TTFont(out)
            sub_cmap = sub.getBestCmap()
            self.assertEqual(set(sub_cmap), {ord(ch) for ch in collected if ord(ch) in FONT_CMAP})
            self.assertLess(os.path.getsize(out), os.path.getsize(FONT) // 20)

            # Outlines and advances as in the full font (the atlas rasterises them unchanged).
            full = TTFont(FONT)
            for code, name in sub_cmap.items():
                with self.subTest(code="U+%04X" % code):
                    full_name = FONT_CMAP[code]
                    a, a_ends, a_flags = sub["glyf"][name].getCoordinates(sub["glyf"])
                    b, b_ends, b_flags = full["glyf"][full_name].getCoordinates(full["glyf"])
                    self.assertEqual((list(a), a_ends), (list(b), b_ends))
                    self.assertEqual(sub["hmtx"][name], full["hmtx"][full_name])
            for table in ("head", "hhea", "OS/2"):
                for field in ("unitsPerEm", "ascent", "descent", "lineGap", "sTypoAscender", "sTypoDescender"):
                    if hasattr(full[table], field):
                        self.assertEqual(getattr(sub[table], field), getattr(full[table], field), field)

            # The same inputs give the same bytes (the page's cache and the single-file build rely on it).
            again = out + ".again"
            self.assertEqual(run(root, "--out", again, "--font", FONT).returncode, 0)
            with open(out, "rb") as f1, open(again, "rb") as f2:
                self.assertEqual(f1.read(), f2.read())

    def test_the_latin_font_is_cut_to_the_collected_characters_it_has(self):
        latin_font = font_subset.default_font(REPO, "kLatinFonts")  # fonts-dejavu-core, from scripts/deps.sh
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            collected = listed(root)
            out, latin_out = os.path.join(root, "game.ttf"), os.path.join(root, "latin.ttf")
            r = run(root, "--out", out, "--font", FONT, "--latin-out", latin_out, "--latin-font", latin_font)
            self.assertEqual(r.returncode, 0, r.stderr)
            latin_cmap = TTFont(latin_font).getBestCmap()
            sub = set(TTFont(latin_out).getBestCmap())
            self.assertEqual(sub, {ord(ch) for ch in collected if ord(ch) in latin_cmap})
            self.assertTrue({ord("A"), ord("z"), ord("0"), ord("%")} <= sub)


class ShippedTreeTest(unittest.TestCase):
    def test_shipped_labels_are_collected(self):
        # The labels that code writes (the headers' constants) and the shipped scenes' texts.
        got = listed(REPO)
        texts = []
        with open(os.path.join(REPO, "assets/scenes/Game.json"), encoding="utf-8") as f:
            stack = [json.load(f)]
        while stack:
            v = stack.pop()
            if isinstance(v, dict):
                texts += [t for k, t in v.items() if k == "text" and isinstance(t, str)]
                stack += v.values()
            elif isinstance(v, list):
                stack += v
        self.assertTrue(texts)
        for ch in "".join(texts) + "普通收集已满级等使用":
            self.assertIn(ch, got)


if __name__ == "__main__":
    unittest.main()
