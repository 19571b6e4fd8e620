"""The page's own look under /look/: the game's pictures as its own tool draws them (artgen
--table writes them; --art names the folder) and the fonts of the game's text, cut down to the
letters the page writes, from the system's font packages found through fontconfig. A font is
served only when its own licence record allows copies changed this way; without fontTools, the
font or a picture the page falls back to its colours and a CSS font stack.
"""

import io
import logging
import os
import stat
import subprocess

from .webfiles import Entry, answer_entry

PREFIX = "/look/"
PICTURES = ("title-ru.png", "title-en.png", "sky.png", "icon.png")
# The faces of the game's own text: its pictures' bold sans, and the family the game's fonts.conf
# gives "DS Crystal", the face of its table.
FONTS = {"heading.woff2": "DejaVu Sans:bold", "table.woff2": "Jura:medium"}
# The letters the page writes in its own words and in most names: Latin, Cyrillic, punctuation,
# the marks of its table. Other letters come from the fallback fonts (the CSS says the range).
RANGES = ((0x20, 0x7E), (0xA0, 0xFF), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A),
          (0x2116, 0x2116), (0x2190, 0x2193), (0x25B6, 0x25B6), (0x2605, 0x2605),
          (0x2714, 0x2714))
UNICODE_RANGE = ",".join(f"U+{a:04X}" + (f"-{b:04X}" if b != a else "") for a, b in RANGES)
# Licence records (the font's own name ID 13) that allow a changed copy to be passed on under
# the font's name: the SIL Open Font License without a reserved name, the Bitstream Vera licence
# of DejaVu (only "Bitstream" and "Vera" are reserved).
LICENCES = ("SIL Open Font License", "DejaVu changes are in public domain")


def font_file(pattern):
    """The installed file of the pattern's family, or None (fontconfig's stand-in for a family
    not installed is not the game's face: the CSS stack does as well)."""
    family = pattern.split(":")[0]
    try:
        found = subprocess.run(["fc-match", "-f", "%{family}\n%{file}", pattern],
                               capture_output=True, text=True, timeout=20).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    families, _, path = found.partition("\n")
    if family not in families.split(","):
        return None
    return path if path and os.path.isfile(path) else None


def licence_allows(font):
    record = font["name"].getDebugName(13) or ""
    return any(phrase in record for phrase in LICENCES)


def subset_font(path, log):
    """The font cut down to RANGES as WOFF2, its copyright and licence records kept; None when
    fontTools is missing, the font unreadable or its licence does not say it may be changed."""
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        log("look: python3-fonttools is missing; the page uses the browser's fonts")
        return None
    try:
        font = TTFont(path)
        if not licence_allows(font):
            log(f"look: {path}: its licence does not allow a cut-down copy; not served")
            return None
        # Tables it leaves out (a font editor's timestamp) are no news for the service's log.
        logging.getLogger("fontTools").setLevel(logging.ERROR)
        options = subset.Options()
        options.flavor = "woff2"
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[c for a, b in RANGES for c in range(a, b + 1)])
        subsetter.subset(font)
        out = io.BytesIO()
        font.flavor = "woff2"
        font.save(out)
        return out.getvalue()
    except Exception as error:  # a damaged font file costs the page its face, not the service
        log(f"look: {path}: {error!r}")
        return None


class Look:
    """What the page may name of its look, and the files to answer /look/ with."""

    def __init__(self, art=None, fonts=True, log=lambda message: None):
        self.entries = {}
        if art is not None:
            if not os.path.isdir(art):
                raise SystemExit(f"leaderboard: --art {art}: not a folder (artgen --table "
                                 "writes it; the build puts it in build/<tree>/table)")
            for name in PICTURES:
                self.add_file(os.path.join(art, name), name, log)
        if fonts:
            for name, pattern in FONTS.items():
                path = font_file(pattern)
                data = subset_font(path, log) if path else None
                if data:
                    info = os.stat(path)
                    self.entries[name] = Entry(name, (0, 0, info.st_mtime_ns, len(data)), data)

    def add_file(self, path, name, log):
        try:
            with open(path, "rb") as f:
                info = os.fstat(f.fileno())
                if not stat.S_ISREG(info.st_mode):
                    raise OSError("not a regular file")
                data = f.read()
        except OSError as error:
            log(f"look: {path}: {error.strerror or error}; the page goes without it")
            return
        self.entries[name] = Entry(path, (info.st_dev, info.st_ino, info.st_mtime_ns,
                                          info.st_size), data)

    def has(self, name):
        return name in self.entries

    def answer(self, environ):
        method = environ.get("REQUEST_METHOD", "GET")
        if method not in ("GET", "HEAD"):
            return "405 Method Not Allowed", [("Allow", "GET, HEAD")], b"method not allowed\n"
        entry = self.entries.get(environ.get("PATH_INFO", "")[len(PREFIX):])
        if entry is None:
            return "404 Not Found", [], b"not found\n"
        return answer_entry(environ, entry)
