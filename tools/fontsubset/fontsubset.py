#!/usr/bin/python3
"""Writes the smaller copies of the fonts the app builds in (needs fontTools, Debian's
python3-fonttools).

    fontsubset.py text IN.ttf OUT.ttf
        The Latin letters, punctuation and symbols (with every layout feature); the other
        scripts a text font may carry are left out. A character the copy lacks is drawn from
        the system's fonts, as any missing glyph is.

    fontsubset.py icons IN.ttf OUT.ttf SOURCE...
        The icon font, with only the icons whose names appear as quoted words in the given
        source files or in the .qml, .cpp and .h files under the given folders
        ("check_circle"): the screens name icons by their ligature, so each name's letters,
        digits and underscores stay as well.

A font is read in whole by the text shaper and the font engine, and a file built into the
executable stays mapped for the life of the process: the full icon font holds some two
thousand icons and the text font a second script, for a few dozen icons and Portuguese.
"""

import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x024F),  # Latin-1 and Latin Extended-A and B
    (0x02B0, 0x036F),  # spacing modifiers and combining marks (decomposed accents)
    (0x1E00, 0x1EFF),  # Latin Extended Additional
    (0x2000, 0x206F),  # general punctuation
    (0x20A0, 0x20CF),  # currency signs
    (0x2100, 0x22FF),  # letter-like symbols, arrows, mathematical operators
    (0x25A0, 0x25FF),  # geometric shapes
    (0xFB01, 0xFB02),  # fi, fl
    (0xFFFD, 0xFFFD),  # replacement character
]

ICON_NAME_CHARS = "abcdefghijklmnopqrstuvwxyz0123456789_"


def options():
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.recalc_bounds = True
    return opts


def subset_text(source, target):
    font = TTFont(source)
    unicodes = [u for first, last in TEXT_RANGES for u in range(first, last + 1)]
    subsetter = subset.Subsetter(options())
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    font.save(target)


def icon_ligatures(font):
    """Each ligature's name (the characters it replaces) with the ligature record."""
    glyph_chars = {glyph: chr(code) for code, glyph in font.getBestCmap().items()}
    ligatures = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            for first, records in getattr(table, "ligatures", {}).items():
                for record in records:
                    glyphs = [first] + list(record.Component)
                    if all(glyph in glyph_chars for glyph in glyphs):
                        ligatures["".join(glyph_chars[glyph] for glyph in glyphs)] = record.LigGlyph
    return ligatures


def source_files(paths):
    for path in paths:
        if not os.path.isdir(path):
            yield path
            continue
        for folder, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith((".qml", ".cpp", ".h")):
                    yield os.path.join(folder, name)


def subset_icons(source, target, sources):
    font = TTFont(source)
    ligatures = icon_ligatures(font)
    named = set()
    for path in source_files(sources):
        with open(path, encoding="utf-8") as text:
            named.update(word for word in re.findall(r'"([a-z][a-z0-9_]*)"', text.read()) if word in ligatures)
    if not named:
        sys.exit("fontsubset: no icon names found in the sources")
    keep = {ligatures[name] for name in named}
    # Only the named ligatures stay in the substitution table: every letter stays in the
    # font, and the subsetter would otherwise keep each icon whose letters are present.
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            records = getattr(table, "ligatures", None)
            if records is None:
                continue
            for first in list(records):
                records[first] = [record for record in records[first] if record.LigGlyph in keep]
                if not records[first]:
                    del records[first]
    subsetter = subset.Subsetter(options())
    subsetter.populate(text=ICON_NAME_CHARS, glyphs=sorted(keep))
    subsetter.subset(font)
    font.save(target)


def main(argv):
    if len(argv) >= 3 and argv[0] == "text":
        subset_text(argv[1], argv[2])
    elif len(argv) >= 4 and argv[0] == "icons":
        subset_icons(argv[1], argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
