"""The web edition served under /play/ (--web DIR): types, compressed copies for the clients that
take them, validators and 304, cross-origin isolation, nothing reachable outside the folder, the
table page's link to it; and the real server sending a large file to a slow reader past its
request time."""

import gzip
import os
import socket
import subprocess
import sys
import time

import brotli
import pytest

from conftest import Client
from leaderboard import store as storage
from leaderboard.app import App
from leaderboard.webfiles import WebFolder

PAGE = b"<!doctype html><title>x</title>" + b"<p>game</p>" * 200
CODE = b"var Module = {};\n" * 500
WASM = b"\0asm\1\0\0\0" + bytes(range(256)) * 200
PICTURE = os.urandom(4000)


@pytest.fixture
def folder(tmp_path):
    web = tmp_path / "web"
    (web / "sub").mkdir(parents=True)
    (web / "index.html").write_bytes(PAGE)
    (web / "zvezdolom.js").write_bytes(CODE)
    (web / "zvezdolom.wasm").write_bytes(WASM)
    (web / "zvezdolom.data").write_bytes(WASM[::-1])
    (web / "shot.png").write_bytes(PICTURE)
    (web / "sub" / "inner.txt").write_bytes(b"inner\n" * 100)
    (tmp_path / "secret.txt").write_bytes(b"the key")
    (tmp_path / "outside").mkdir()
    (tmp_path / "outside" / "index.html").write_bytes(b"outside")
    os.symlink(tmp_path / "secret.txt", web / "out.txt")
    os.symlink(tmp_path / "outside", web / "outdir")
    os.symlink("zvezdolom.js", web / "alias.js")
    return web


@pytest.fixture
def sqlite(tmp_path):
    board = storage.open_store(str(tmp_path / "scores.sqlite"))
    board.migrate()
    yield board
    board.close()


@pytest.fixture
def play(folder, sqlite):
    client = Client(App(sqlite, b"k" * 64, access_log=False, web=WebFolder(str(folder))))
    return lambda path, **headers: client("", path=path, **headers)


def decoded(headers, body):
    coding = headers.get("Content-Encoding")
    return {None: lambda b: b, "gzip": gzip.decompress, "br": brotli.decompress}[coding](body)


@pytest.mark.parametrize("path, accept, kind, coding, content", [
    ("/play/", "gzip, deflate, br", "text/html; charset=utf-8", "br", PAGE),
    ("/play/index.html", "gzip", "text/html; charset=utf-8", "gzip", PAGE),
    ("/play/zvezdolom.js", "br;q=0, gzip", "text/javascript; charset=utf-8", "gzip", CODE),
    ("/play/zvezdolom.wasm", "br", "application/wasm", "br", WASM),
    ("/play/zvezdolom.wasm", "", "application/wasm", None, WASM),
    ("/play/zvezdolom.data", "*", "application/octet-stream", "br", WASM[::-1]),
    ("/play/zvezdolom.data", "gzip;q=0, br;q=0", "application/octet-stream", None, WASM[::-1]),
    ("/play/zvezdolom.data", "identity", "application/octet-stream", None, WASM[::-1]),
    ("/play/shot.png", "gzip, br", "image/png", None, PICTURE),
    ("/play/sub/inner.txt", "gzip", "text/plain; charset=utf-8", "gzip", b"inner\n" * 100),
    ("/play/alias.js", "", "text/javascript; charset=utf-8", None, CODE),
])
def test_types_and_compressed_copies(play, path, accept, kind, coding, content):
    status, headers, body = play(path, HTTP_ACCEPT_ENCODING=accept)
    assert status == 200
    assert headers["Content-Type"] == kind
    assert headers.get("Content-Encoding") == coding
    assert int(headers["Content-Length"]) == len(body)
    assert decoded(headers, body) == content
    assert headers["Vary"] == "Accept-Encoding"
    assert headers["Cross-Origin-Opener-Policy"] == "same-origin"
    assert headers["Cross-Origin-Embedder-Policy"] == "require-corp"
    assert headers["X-Content-Type-Options"] == "nosniff"
    if coding:
        assert len(body) < len(content)


def test_validators_answer_304_and_a_changed_file_is_sent_again(play, folder):
    _, plain, _ = play("/play/zvezdolom.wasm")
    _, packed, _ = play("/play/zvezdolom.wasm", HTTP_ACCEPT_ENCODING="gzip")
    # Each representation its own strong validator.
    assert plain["ETag"] != packed["ETag"]
    for asked, expected in ((plain["ETag"], 304), (f'"x", W/{plain["ETag"]}', 304), ("*", 304),
                            (packed["ETag"], 200), ('"other"', 200)):
        assert play("/play/zvezdolom.wasm", HTTP_IF_NONE_MATCH=asked)[0] == expected, asked
    status, headers, body = play("/play/zvezdolom.wasm", HTTP_IF_NONE_MATCH=plain["ETag"])
    assert body == b"" and headers["Cross-Origin-Embedder-Policy"] == "require-corp"
    since = plain["Last-Modified"]
    assert play("/play/zvezdolom.wasm", HTTP_IF_MODIFIED_SINCE=since)[0] == 304
    long_ago = "Thu, 01 Jan 1970 00:00:00 GMT"
    assert play("/play/zvezdolom.wasm", HTTP_IF_MODIFIED_SINCE=long_ago)[0] == 200
    assert play("/play/zvezdolom.wasm", HTTP_IF_MODIFIED_SINCE="garbage")[0] == 200

    # A rebuilt file: the next request reads it again, under a new validator.
    (folder / "zvezdolom.wasm").write_bytes(WASM + b"rebuilt")
    os.utime(folder / "zvezdolom.wasm", (time.time() + 5, time.time() + 5))
    status, headers, body = play("/play/zvezdolom.wasm", HTTP_IF_NONE_MATCH=plain["ETag"])
    assert status == 200 and body == WASM + b"rebuilt" and headers["ETag"] != plain["ETag"]


@pytest.mark.parametrize("path", [
    "/play/../secret.txt", "/play/sub/../../secret.txt", "/play/./index.html", "/play/..",
    "/play/out.txt", "/play/outdir/", "/play/outdir/index.html", "/play/sub\\..\\..\\secret.txt",
    "/play/sub/", "/play/missing.js", "/play/index.html\0.js", "/play/sub",
])
def test_nothing_outside_the_folder_is_reachable(play, path):
    status, headers, body = play(path)
    assert (status, body) == (404, b"not found\n")


def test_methods_and_the_folder_without_its_slash(play):
    assert play("/play")[:2] == (301, {"Location": "play/", "X-Content-Type-Options": "nosniff"})
    status, headers, body = play("/play/index.html", REQUEST_METHOD="HEAD")
    assert status == 200 and body == b"" and int(headers["Content-Length"]) == len(PAGE)
    status, headers, _ = play("/play/index.html", REQUEST_METHOD="POST")
    assert status == 405 and headers["Allow"] == "GET, HEAD"


def test_the_table_links_play_only_when_the_game_is_served(folder, sqlite):
    query = "prg=Zarkovex&show&type=0"
    served = Client(App(sqlite, b"k" * 64, access_log=False, web=WebFolder(str(folder))))
    alone = Client(App(sqlite, b"k" * 64, access_log=False))
    assert '<a class="play" href="../play/">▶ Играть</a>' in served(query)[2].decode()
    assert "▶ Play</a>" in served(query + "&lang=en")[2].decode()
    assert 'class="play"' not in alone(query)[2].decode()
    assert alone("", path="/play/")[0] == 404


def test_a_folder_that_is_no_web_build_is_refused(tmp_path):
    with pytest.raises(SystemExit, match="no index.html"):
        WebFolder(str(tmp_path))
    with pytest.raises(SystemExit, match="not a folder"):
        WebFolder(str(tmp_path / "none"))


def test_a_slow_reader_gets_the_whole_file_past_the_request_time(tmp_path):
    web = tmp_path / "web"
    web.mkdir()
    (web / "index.html").write_bytes(PAGE)
    big = os.urandom(8 << 20)  # does not compress: sent as it is
    (web / "zvezdolom.data").write_bytes(big)
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
    server = subprocess.Popen(
        [sys.executable, "-m", "leaderboard.server", "--port", str(port), "--db",
         str(tmp_path / "s.sqlite"), "--web", str(web), "--request-seconds", "1",
         "--no-access-log"], env=dict(os.environ, PYTHONPATH=tools),
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        assert "serving" in server.stdout.readline() or "serving" in server.stdout.readline()
        with socket.create_connection(("127.0.0.1", port)) as connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
            connection.sendall(b"GET /play/zvezdolom.data HTTP/1.1\r\nHost: x\r\n\r\n")
            got = b""
            started = time.monotonic()
            while len(got) < len(big) + 100:
                piece = connection.recv(65536)
                if not piece:
                    break
                got += piece
                # Read at a pace of 3 s for the whole file, three times the request time.
                time.sleep(max(0.0, started + 3 * len(got) / len(big) - time.monotonic()))
            assert time.monotonic() - started > 2
        head, _, body = got.partition(b"\r\n\r\n")
        assert head.startswith(b"HTTP/1.1 200") and body == big
    finally:
        server.terminate()
        server.wait(10)
