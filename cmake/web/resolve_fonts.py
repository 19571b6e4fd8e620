#!/usr/bin/python3
"""Resolves, at build time, the faces the game names through the desktop's fonts.conf, for the
browser, which has no fontconfig: copies the chosen font files into OUT/fonts/, cut down to the
letters of Windows-1251 (the game's texts), and writes
OUT/fonts/fonts.table, one candidate a line in fontconfig's own sort order:
face, bold, italic, file (beside the table), index, family, weight, slant, embolden, charset
(fontconfig's ranges, within Windows-1251).
Usage: resolve_fonts.py FONTS_CONF OUT_DIR FACE..."""
import os
import subprocess
import sys

from fontTools import subset

# The game's texts are Windows-1251: a candidate after the chosen font is kept only when it has
# a letter of that set the ones before it lack (the rest of fontconfig's list, every installed
# font, would only swell the download).
REPERTOIRE = {ord(c) for c in bytes(range(0x20, 0x100)).decode("cp1251", errors="ignore")}


def code_points(charset):
    points = set()
    for part in charset.split():
        first, _, last = part.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points
FIELDS = "%{file}\t%{index}\t%{family[0]}\t%{weight}\t%{slant}\t%{embolden}\t%{charset}\n"


def copy_subset(source, target):
    """The font with the glyphs of the repertoire alone, outlines, metrics and hinting as they
    were: FreeType draws them as from the whole file."""
    options = subset.Options()
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.legacy_kern = True
    options.layout_features = ["*"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(REPERTOIRE))
    subsetter.subset(font)
    subset.save_font(font, target, options)


def ranges(points):
    """Code points as fontconfig writes a charset: hexadecimal ranges."""
    out, points = [], sorted(points)
    start = previous = None
    for point in points + [None]:
        if start is not None and point == previous + 1:
            previous = point
            continue
        if start is not None:
            out.append(f"{start:x}" if start == previous else f"{start:x}-{previous:x}")
        start = previous = point
    return " ".join(out)


def main():
    conf, out, faces = sys.argv[1], sys.argv[2], sys.argv[3:] + ["sans-serif"]
    folder = os.path.join(out, "fonts")
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, FONTCONFIG_FILE=os.path.abspath(conf))
    names = {}
    lines = []
    for face in faces:
        for bold in (0, 1):
            for italic in (0, 1):
                pattern = f"{face}:weight={200 if bold else 80}:slant={100 if italic else 0}"
                found = subprocess.run(["fc-match", "-s", "--format", FIELDS, pattern], env=env,
                                       check=True, capture_output=True, text=True).stdout
                kept = 0
                missing = set(REPERTOIRE)
                for line in found.splitlines():
                    file, index, family, weight, slant, embolden, charset = line.split("\t")
                    if not file.lower().endswith((".ttf", ".otf", ".pfb", ".ttc")):
                        continue
                    covered = code_points(charset)
                    if kept > 0 and not missing & covered:
                        continue
                    missing -= covered
                    base = names.get(file)
                    if base is None:
                        base = os.path.basename(file)
                        while base in names.values():
                            base = "_" + base
                        names[file] = base
                        copy_subset(file, os.path.join(folder, base))
                    lines.append("\t".join([face.lower(), str(bold), str(italic), base,
                                            index, family, weight, slant,
                                            "1" if embolden == "True" else "0",
                                            ranges(covered & REPERTOIRE)]))
                    kept += 1
                    if not missing:
                        break
                if kept == 0:
                    sys.exit(f"resolve_fonts: no font for {pattern}")
    with open(os.path.join(folder, "fonts.table"), "w", encoding="utf-8") as table:
        table.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
