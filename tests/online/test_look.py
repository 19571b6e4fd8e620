"""The page's own look: its pictures and cut-down fonts under /look/ with validators, a font
served only when its licence allows it, and a page that names only what is there."""

import io

import pytest

from leaderboard.app import App
from leaderboard.look import PICTURES, Look, font_file, subset_font

from conftest import Client


def art_folder(tmp_path, names=PICTURES):
    folder = tmp_path / "art"
    folder.mkdir()
    for name in names:
        (folder / name).write_bytes(b"\x89PNG\r\n\x1a\n" + name.encode() * 50)
    return str(folder)


def fetch(look, path, method="GET", **headers):
    environ = {"REQUEST_METHOD": method, "PATH_INFO": path, **headers}
    status, head, body = look.answer(environ)
    return int(status.split()[0]), dict(head), body


def test_pictures_with_validators(tmp_path):
    look = Look(art_folder(tmp_path), fonts=False)
    status, head, body = fetch(look, "/look/sky.png")
    assert status == 200 and head["Content-Type"] == "image/png" and body.startswith(b"\x89PNG")
    assert head["Cache-Control"] == "no-cache" and "ETag" in head and "Last-Modified" in head
    cases = [("/look/sky.png", "GET", {"HTTP_IF_NONE_MATCH": head["ETag"]}, 304, b""),
             ("/look/sky.png", "GET", {"HTTP_IF_NONE_MATCH": '"other"'}, 200, body),
             ("/look/sky.png", "HEAD", {}, 200, b""),
             ("/look/sky.png", "POST", {}, 405, b"method not allowed\n"),
             ("/look/", "GET", {}, 404, b"not found\n"),
             ("/look/../app.py", "GET", {}, 404, b"not found\n"),
             ("/look/table.woff2", "GET", {}, 404, b"not found\n")]  # fonts left out
    for path, method, headers, want_status, want_body in cases:
        assert fetch(look, path, method, **headers)[::2] == (want_status, want_body), (path, method)


def test_a_missing_folder_is_refused_and_a_missing_picture_left_out(tmp_path):
    with pytest.raises(SystemExit, match="not a folder"):
        Look(str(tmp_path / "nowhere"), fonts=False)
    told = []
    look = Look(art_folder(tmp_path, ("title-ru.png",)), fonts=False, log=told.append)
    assert look.has("title-ru.png") and not look.has("sky.png")
    assert any("sky.png" in line for line in told)


def test_fonts_cut_down_with_their_licence(tmp_path):
    ttLib = pytest.importorskip("fontTools.ttLib")
    look = Look(None)
    for name in ("heading.woff2", "table.woff2"):
        status, head, body = fetch(look, "/look/" + name)
        assert status == 200 and head["Content-Type"] == "font/woff2", name
        font = ttLib.TTFont(io.BytesIO(body))
        letters = font.getBestCmap()
        assert ord("Ж") in letters and ord("z") in letters and ord("№") in letters, name
        assert ord("中") not in letters and len(body) < 60000, name
        assert "Open Font License" in font["name"].getDebugName(13) or \
            "public domain" in font["name"].getDebugName(13), name
    # The same font with a licence record that does not say it may be changed: not served.
    font = ttLib.TTFont(io.BytesIO(fetch(look, "/look/table.woff2")[2]))
    for record in font["name"].names:
        if record.nameID == 13:
            record.string = "All rights reserved. No copies."
    closed = str(tmp_path / "closed.woff2")
    font.save(closed)
    told = []
    assert subset_font(closed, told.append) is None
    assert "does not allow" in told[0]
    # A family not installed gets no stand-in of fontconfig's: the page's CSS stack does that.
    assert font_file("Zz No Such Face:bold") is None and font_file("Jura:medium")


@pytest.mark.parametrize("lang", ["ru", "en"])
def test_the_page_names_only_what_the_look_has(store, clock, tmp_path, lang):
    plain = Client(App(store, b"k" * 64, clock=clock, access_log=False))
    dressed = Client(App(store, b"k" * 64, clock=clock, access_log=False,
                         look=Look(art_folder(tmp_path, ("title-ru.png", "title-en.png")),
                                   fonts=False)))
    query = f"prg=Zarkovex&show&type=0&lang={lang}"
    text = plain(query)[2].decode()
    assert "../look/" not in text and '<span class="logo">' in text
    text = dressed(query)[2].decode()
    assert f'<img src="../look/title-{lang}.png"' in text and "sky.png" not in text
    assert "@font-face" not in text
    assert dressed("", path=f"/look/title-{lang}.png")[0] == 200
    assert plain("", path=f"/look/title-{lang}.png")[0] == 404
