#!/usr/bin/env python3
"""The game's font, cut down to the characters that the game can show.

The web page carries this subset instead of the whole 4 MB font, and the suite runs --check so that a
label needing a glyph the font lacks is found by the build, not by a player.

    tools/font_subset.py --out FILE [--font SRC]   write the subset (exit 1 if a glyph is missing)
    tools/font_subset.py --check [--font SRC]      only check, write nothing
    tools/font_subset.py --list                    print the collected characters: U+XXXX, the character
                                                   and its first use, tab-separated

The characters collected:
  - every string value of every JSON document under assets/ (scenes, templates, levels);
  - the string literals under src/ that can reach the screen: every literal of the game's layers
    (core, combat, meta, sdk, app) that holds a non-ASCII character, and, anywhere under src/, the
    literals on a line that sets a label (`text =`, `placeholder =`, `PrepareText(`, `SetText(`);
  - printable ASCII and the characters that the code builds numbers and multipliers with.

The font has no Latin glyphs (space aside): Latin text comes from the desktop's Latin font or from the
game's built-in 5 x 7 font, which draws all of printable ASCII, so printable ASCII never counts as
missing. Every other collected character must be in the font.

The subset keeps every table of the font and every glyph as it is (outlines, metrics, the glyphs'
instructions); only the glyphs and cmap entries that no collected character needs go. The atlas reads
the outlines through FreeType, unhinted, so the hinting, layout and vertical tables are unused, but
dropping them saves about 3% of the subset (1.2 KB), too little to depart from the font as shipped.

Exit codes: 0 fine, 1 a character the font lacks (one line each), 2 bad input (no font, a document that
is not JSON).
"""
import argparse
import json
import os
import re
import sys

# fontTools comes from Debian's python3-fonttools, which only Debian's own Python imports; a python3
# earlier on PATH may be another build. Run again under Debian's before giving up.
_DEBIAN_PYTHON = "/usr/bin/python3"
try:
    from fontTools import subset as ft_subset
    from fontTools.ttLib import TTFont
except ImportError:
    if (os.environ.get("FONT_SUBSET_REEXEC") != "1" and os.path.exists(_DEBIAN_PYTHON)
            and os.path.realpath(sys.executable) != os.path.realpath(_DEBIAN_PYTHON)):
        os.environ["FONT_SUBSET_REEXEC"] = "1"
        os.execv(_DEBIAN_PYTHON, [_DEBIAN_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
    print("font_subset: no Python here imports fontTools (install python3-fonttools: scripts/deps.sh)",
          file=sys.stderr)
    sys.exit(2)

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The game's layers: their non-ASCII literals are labels, notices and log lines, all text a player may see.
GAME_SOURCE_DIRS = ("src/core", "src/combat", "src/meta", "src/sdk", "src/app")
SOURCE_EXTENSIONS = (".cpp", ".h", ".hpp", ".cc", ".mm")
# A line that writes a label: its literals are shown whatever layer it is in.
TEXT_SETTER = re.compile(r"\btext\s*=(?!=)|\bplaceholder\s*=(?!=)|\bPrepareText\s*\(|\bSetText\s*\(")

PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# What the code builds at run time: digits, signs, the decimal point, the percentage of the loading bar,
# the "X2" multipliers, the "M"/"B" of large amounts, "?" on a random bullet gate, the separating space.
RUNTIME_CHARS = "0123456789+-.%xX:MB? "

# The font: the same standard places that the desktop's font atlas looks in, read from its source so
# that the list lives in one place.
FONT_ATLAS_SOURCE = "src/platform/sdl/FontAtlas.cpp"


class InputError(Exception):
    pass


# ---------------------------------------------------------------------------------------------------
# Collecting


class Collected:
    """Characters in the order first met, each with the first place that uses it."""

    def __init__(self):
        self.where = {}

    def add_text(self, text, where):
        for ch in text:
            if ord(ch) < 0x20 or ch == "\x7f":  # control characters draw nothing
                continue
            self.where.setdefault(ch, where)


def json_strings(value, path="$"):
    """(string, JSON path) for every string value of a document, in document order."""
    if isinstance(value, str):
        yield value, path
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from json_strings(v, "%s[%d]" % (path, i))
    elif isinstance(value, dict):
        for k, v in value.items():
            key = ".%s" % k if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", k) else "[%s]" % json.dumps(k, ensure_ascii=False)
            yield from json_strings(v, path + key)


def walk_files(root, sub, extensions):
    top = os.path.join(root, sub)
    found = []
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(extensions):
                found.append(os.path.join(dirpath, name))
    return found


def collect_documents(root, collected):
    for path in walk_files(root, "assets", (".json",)):
        rel = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, UnicodeDecodeError, ValueError) as e:
            raise InputError("%s: not a readable JSON document: %s" % (rel, e))
        for text, jpath in json_strings(doc):
            collected.add_text(text, "%s:%s" % (rel, jpath))


_SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "0": 0, "a": 7, "b": 8, "f": 12, "v": 11,
                   "\\": 92, "'": 39, '"': 34, "?": 63}


def _decode_literal(body):
    """The text of a C++ string literal's body (between the quotes): escapes resolved, UTF-8 decoded."""
    out = bytearray()
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c != "\\" or i + 1 >= n:
            out += c.encode("utf-8", "surrogatepass")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            width = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + width]
            if re.fullmatch(r"[0-9A-Fa-f]{%d}" % width, digits):
                out += chr(int(digits, 16)).encode("utf-8", "surrogatepass")
                i += 2 + width
                continue
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            if m:
                out.append(int(m.group(0), 16) & 0xFF)
                i += 2 + len(m.group(0))
                continue
        if e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
            continue
        out.append(_SIMPLE_ESCAPES.get(e, ord(e) if ord(e) < 128 else 63))
        i += 2
    return out.decode("utf-8", "replace")


_RAW_START = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
_PREFIXED = re.compile(r'(?:u8|u|U|L)?"')


def cpp_string_literals(source):
    """(text, line) for every string literal of a C++ source, comments and character literals skipped."""
    i, n, line = 0, len(source), 1
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
        elif source.startswith("//", i):
            j = source.find("\n", i)
            i = n if j < 0 else j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += source.count("\n", i, j)
            i = j
        elif c == "'" and not (i > 0 and re.match(r"[0-9A-Fa-f]", source[i - 1])
                               and re.match(r"[0-9A-Fa-f]", source[i + 1:i + 2] or " ")):
            # A character literal (a digit separator such as 1'000 is not one).
            j = i + 1
            while j < n and source[j] != "'" and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        elif (c in "uULR" or c == '"') and (i == 0 or not re.match(r"\w", source[i - 1])):
            raw = _RAW_START.match(source, i)
            if raw:
                close = ")" + raw.group(1) + '"'
                start = raw.end()
                j = source.find(close, start)
                j = n if j < 0 else j
                yield source[start:j], line
                line += source.count("\n", i, j)
                i = j + len(close)
                continue
            plain = _PREFIXED.match(source, i)
            if not plain:
                m = re.match(r"\w+", source[i:])
                i += len(m.group(0)) if m else 1
                continue
            j = plain.end()
            while j < n and source[j] != '"' and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            yield _decode_literal(source[plain.end():j]), line
            i = j + 1
        elif re.match(r"\w", c):
            m = re.match(r"\w+", source[i:i + 256])
            i += len(m.group(0))
        else:
            i += 1


def collect_sources(root, collected):
    game_dirs = tuple(os.path.join(root, d) + os.sep for d in GAME_SOURCE_DIRS)
    for path in walk_files(root, "src", SOURCE_EXTENSIONS):
        rel = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8") as f:
                source = f.read()
        except (OSError, UnicodeDecodeError) as e:
            raise InputError("%s: not readable as UTF-8: %s" % (rel, e))
        lines = source.split("\n")
        in_game = path.startswith(game_dirs)
        for text, line in cpp_string_literals(source):
            shown = (in_game and any(ord(ch) > 0x7E for ch in text)) or TEXT_SETTER.search(lines[line - 1])
            if shown:
                collected.add_text(text, "%s:%d" % (rel, line))


def collect(root):
    collected = Collected()
    collect_documents(root, collected)
    collect_sources(root, collected)
    collected.add_text(RUNTIME_CHARS, "characters built at run time (numbers, multipliers, percentages)")
    collected.add_text(PRINTABLE_ASCII, "printable ASCII")
    return collected


# ---------------------------------------------------------------------------------------------------
# The font


def default_font(root, list_name="kCjkFonts"):
    try:
        with open(os.path.join(root, FONT_ATLAS_SOURCE), encoding="utf-8") as f:
            source = f.read()
    except OSError as e:
        raise InputError("cannot read the font list in %s: %s (pass --font)" % (FONT_ATLAS_SOURCE, e))
    m = re.search(list_name + r"\[\]\s*=\s*\{(.*?)\};", source, re.S)
    if not m:
        raise InputError("no %s list in %s (pass --font)" % (list_name, FONT_ATLAS_SOURCE))
    # The web build's own entry (the packaged subset itself) is not a source to cut.
    native = re.sub(r"#if(?:def)?\s+__EMSCRIPTEN__.*?#endif", "", m.group(1), flags=re.S)
    candidates = [text for text, _ in cpp_string_literals(native)]
    for p in candidates:
        if os.path.isfile(p):
            return p
    raise InputError("none of the fonts of %s in %s exists (install fonts-droid-fallback and "
                     "fonts-dejavu-core, or pass the font)" % (list_name, FONT_ATLAS_SOURCE))


def open_font(path):
    try:
        # The timestamp stays as it is, so the same inputs give the same bytes.
        return TTFont(path, fontNumber=0, recalcTimestamp=False, lazy=False)
    except Exception as e:  # fontTools raises many kinds for a file that is not a font
        raise InputError("%s: not a readable font: %s" % (path, e))


def is_drawable(ch, cmap):
    return ord(ch) in cmap or ch in PRINTABLE_ASCII


def missing_lines(collected, cmap):
    lines = []
    for ch, where in collected.where.items():
        if not is_drawable(ch, cmap):
            lines.append("%s U+%04X %s" % (ch, ord(ch), where))
    return lines


def write_subset(font_path, codepoints, out):
    options = ft_subset.Options()
    options.layout_features = ["*"]  # every table and feature kept, see the top of this file
    options.notdef_outline = True  # the missing-glyph box stays as in the full font
    options.recalc_timestamp = False
    font = open_font(font_path)
    subsetter = ft_subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    try:
        font.save(tmp)
        os.replace(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)
    return os.path.getsize(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description="The game's font, cut down to the characters it shows.")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--out", metavar="FILE", help="write the subset here")
    mode.add_argument("--check", action="store_true", help="only check that the font has every glyph")
    mode.add_argument("--list", action="store_true", help="print the collected characters")
    parser.add_argument("--font", metavar="SRC", help="the font to cut (default: the game's font)")
    parser.add_argument("--latin-out", metavar="FILE",
                        help="with --out: also write the Latin font (letters, digits, signs) cut to the "
                             "collected characters it has")
    parser.add_argument("--latin-font", metavar="SRC", help="the Latin font to cut (default: the game's)")
    parser.add_argument("--root", metavar="DIR", default=REPO,
                        help="the tree whose assets/ and src/ are read (default: this repository)")
    args = parser.parse_args(argv)

    try:
        collected = collect(args.root)
        if args.list:
            for ch, where in collected.where.items():
                print("U+%04X\t%s\t%s" % (ord(ch), ch, where))
            return 0
        font_path = args.font or default_font(args.root)
        font = open_font(font_path)
        cmap = font.getBestCmap() or {}
        missing = missing_lines(collected, cmap)
        if missing:
            print("font_subset: %s lacks %d character(s) that the game shows:" % (font_path, len(missing)),
                  file=sys.stderr)
            for line in missing:
                print(line)
            return 1
        if args.check:
            return 0
        kept = [ord(ch) for ch in collected.where if ord(ch) in cmap]
        size = write_subset(font_path, kept, args.out)
        print("font_subset: %d characters (%d in the font, the rest printable ASCII of the built-in font), "
              "%s: %d bytes (the font: %d bytes)"
              % (len(collected.where), len(kept), args.out, size, os.path.getsize(font_path)))
        if args.latin_out:
            # The game draws letters and digits with its Latin font and everything else with the one
            # above; without it the page would fall back to the built-in dot font.
            latin_path = args.latin_font or default_font(args.root, "kLatinFonts")
            latin_cmap = open_font(latin_path).getBestCmap() or {}
            latin = [ord(ch) for ch in collected.where if ord(ch) in latin_cmap]
            size = write_subset(latin_path, latin, args.latin_out)
            print("font_subset: %d characters in the Latin font, %s: %d bytes (the font: %d bytes)"
                  % (len(latin), args.latin_out, size, os.path.getsize(latin_path)))
        return 0
    except InputError as e:
        print("font_subset: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
