#!/usr/bin/python3
"""Writes the game's fonts cut down to the characters its texts and pictures use.

    fonts.py --assets assets --out build-web/fonts [--fonts-dir /usr/share/fonts]

Every string in the JSON files under --assets (terms of every language, level texts, emoji
pictures) plus printable ASCII, Latin-1 and common punctuation is kept. The output files carry
the desktop's names; the CJK collections keep their Japanese, Korean and Simplified Chinese
faces at indices 0, 1 and 2, as the font library picks them by index.
"""

import argparse
import json
import os
import sys
import time
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# (output name, path under the fonts folder, faces to keep or None for a single font)
FONTS = [
    ("NotoSans-Regular.ttf", "truetype/noto/NotoSans-Regular.ttf", None),
    ("NotoSans-Bold.ttf", "truetype/noto/NotoSans-Bold.ttf", None),
    ("NotoColorEmoji.ttf", "truetype/noto/NotoColorEmoji.ttf", None),
    ("NotoSansCJK-Regular.ttc", "opentype/noto/NotoSansCJK-Regular.ttc", [0, 1, 2]),
    ("NotoSansCJK-Bold.ttc", "opentype/noto/NotoSansCJK-Bold.ttc", [0, 1, 2]),
]

# Texts that come from outside the assets (names, server messages) stay readable in the
# Latin scripts; the text renderer also draws U+FFFD for broken UTF-8.
BASE_RANGES = [
    (0x20, 0x7E),
    (0xA0, 0xFF),
    (0x2010, 0x2027),
    (0x2030, 0x203A),
    (0x20AC, 0x20AC),
    (0x2122, 0x2122),
    (0x2190, 0x2193),
    (0x2212, 0x2212),
    (0xFFFD, 0xFFFD),
]


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)


def used_characters(assets):
    chars = set()
    for root, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(root, name)
            try:
                with open(path, encoding="utf-8") as f:
                    data = json.load(f)
            except (OSError, ValueError) as e:
                sys.exit(f"fonts.py: cannot read {path}: {e}")
            for s in strings_in(data):
                chars.update(ord(c) for c in s)
    return chars


def base_characters():
    chars = set()
    for lo, hi in BASE_RANGES:
        chars.update(range(lo, hi + 1))
    return chars


def is_invisible(cp):
    # Joiners, selectors and controls shape other characters; no font needs a glyph for them.
    return unicodedata.category(chr(cp)) in ("Cc", "Cf", "Mn") or 0xFE00 <= cp <= 0xFE0F or 0xE0000 <= cp <= 0xE007F


def subsetter(unicodes):
    options = subset.Options()
    # Emoji sequences (ZWJ, skin tones, flags, keycaps) are ligatures: keep every feature.
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # The game draws with light hinting, which comes out the same without the fonts' own hint
    # programs (the browser test compares frames with the desktop's); they weigh 0.2 MB gzipped.
    options.hinting = False
    options.recalc_bounds = True
    options.drop_tables = [t for t in options.drop_tables if t != "kern"]
    s = subset.Subsetter(options=options)
    s.populate(unicodes=sorted(unicodes))
    return s


def cmap_of(font):
    return set(font.getBestCmap() or {})


def subset_face(font, has, glyphs=()):
    s = subsetter(has)
    if glyphs:
        s.populate(glyphs=sorted(glyphs))
    s.subset(font)
    lost = has - cmap_of(font)
    if lost:
        sys.exit(f"fonts.py: a subset lost {len(lost)} characters: {describe(lost)}")
    return font


def subset_font(source, faces, wanted):
    """Returns (fonts, covered): the subset face(s) and the characters they draw."""
    if faces is None:
        font = TTFont(source, lazy=True)
        has = cmap_of(font) & wanted
        return [subset_face(font, has)], has

    def load():
        fonts = TTCollection(source, lazy=True).fonts
        if len(fonts) <= max(faces):
            sys.exit(f"fonts.py: {source} has {len(fonts)} faces, expected at least {max(faces) + 1}")
        return [fonts[i] for i in faces]

    # The faces share their outlines in the source; giving each the union of the glyphs all of
    # them keep makes their outline tables equal again, so the collection stores them once.
    union = set()
    for font in load():
        has = cmap_of(font) & wanted
        union.update(subset_face(font, has).getGlyphOrder())
    out, covered = [], set()
    for font in load():
        has = cmap_of(font) & wanted
        out.append(subset_face(font, has, union))
        covered |= has
    return out, covered


def hide_selectors(font):
    """Gives the emoji presentation selectors the font's empty, zero-width glyph.

    The font leaves them out of its cmap for a shaper to drop; a renderer without one draws the
    missing glyph instead, as wide as an emoji, which squeezes every "\u2600\ufe0f" to half.
    """
    empty = font.getBestCmap().get(0)
    if not empty or font["hmtx"][empty][0] != 0:
        sys.exit("fonts.py: the emoji font has no empty glyph at U+0000 to give the selectors")
    for table in font["cmap"].tables:
        if table.isUnicode() and table.format != 14:
            for cp in (0xFE0E, 0xFE0F):
                table.cmap.setdefault(cp, empty)


def describe(cps, limit=20):
    shown = " ".join(f"U+{cp:04X}" for cp in sorted(cps)[:limit])
    return shown + (" ..." if len(cps) > limit else "")


def main():
    parser = argparse.ArgumentParser(description="Subsets the game's fonts to the characters it uses.")
    parser.add_argument("--assets", required=True, help="the game's assets folder")
    parser.add_argument("--out", required=True, help="folder for the subset fonts")
    parser.add_argument("--fonts-dir", default="/usr/share/fonts", help="where the Noto fonts are installed")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()

    used = used_characters(args.assets)
    if not used:
        sys.exit(f"fonts.py: no texts found under {args.assets}")
    wanted = used | base_characters()
    os.makedirs(args.out, exist_ok=True)

    covered, sans = set(), set()
    for name, rel, faces in FONTS:
        source = os.path.join(args.fonts_dir, rel)
        if not os.path.isfile(source):
            sys.exit(f"fonts.py: {source} is missing (Debian: fonts-noto-core fonts-noto-color-emoji fonts-noto-cjk)")
        started = time.monotonic()
        # The text renderer takes a letter from the CJK font only when Noto Sans lacks it.
        want = wanted - sans if faces is not None else wanted
        if name == "NotoColorEmoji.ttf":
            want = want | {0}  # keeps the empty glyph the selectors are given
        fonts, has = subset_font(source, faces, want)
        if name == "NotoSans-Regular.ttf":
            sans = has
        if name == "NotoColorEmoji.ttf":
            hide_selectors(fonts[0])
        covered |= has
        target = os.path.join(args.out, name)
        temp = target + ".part"
        if faces is None:
            fonts[0].save(temp)
        else:
            collection = TTCollection()
            collection.fonts = fonts
            collection.save(temp, shareTables=True)
        os.replace(temp, target)
        if not args.quiet:
            print(
                f"{name}: {len(has)} characters, {os.path.getsize(source)} -> {os.path.getsize(target)} bytes"
                f" ({time.monotonic() - started:.1f} s)"
            )

    # The desktop draws these from the same fonts, so they are missing there too: say so, go on.
    missing = {cp for cp in used - covered if not is_invisible(cp)}
    if missing:
        print(f"fonts.py: warning: no font draws {describe(missing)}", file=sys.stderr)


if __name__ == "__main__":
    main()
