#!/usr/bin/env python3
"""The game's leaderboard client, run headless through the replay runner's --send-result, against
the reference service and against a server that misbehaves in every way the network can.

For each case: what the player is shown (the message box text on standard error and in the
trace), that the run ends normally, that Config.cfg is byte for byte what it was, and the exact
request lines the server saw. Against the reference service: the stored result and its page.

usage: python3 -m pytest online_check.py --game GAME --run-dir DIR --work DIR --replay FILE
"""

import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import threading
import time
import json
from types import SimpleNamespace

import pytest

CANT = "Can't connect to server!"
# What the player reads of it: the runner speaks Russian unless told otherwise.
CANT_SHOWN = "Не удалось связаться с сервером!"
NOT_SENT = 3  # the runner's exit code for a result the service did not take
CHECK_LINE = "GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1"
SHORT_REPLAY = "zvezdolom-replay 1\nseed 7\nend 5\n"
# What the runner uploads of it: the rules it played the run by stamped in.
STAMPED_REPLAY = "zvezdolom-replay 1\nrules 1\nseed 7\nend 5\n"

class Misbehaving:
    """A server on 127.0.0.1 answering every connection by `mode`, recording request lines."""

    def __init__(self, mode, token="tok77"):
        self.mode = mode
        self.token = token
        self.requests = []
        self.bodies = []
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.listener.settimeout(0.1)
        self.port = self.listener.getsockname()[1]
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def close(self):
        self.stop.set()
        self.thread.join()
        self.listener.close()

    def serve(self):
        while not self.stop.is_set():
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self.answer, args=(client,), daemon=True).start()

    def answer(self, client):
        try:
            client.settimeout(5)
            data = b""
            while b"\r\n\r\n" not in data and len(data) < 65536:
                chunk = client.recv(4096)
                if not chunk:
                    break
                data += chunk
            head, _, body = data.partition(b"\r\n\r\n")
            head = head.decode("latin-1")
            line = head.split("\r\n")[0]
            length = [int(h.split(":", 1)[1]) for h in head.split("\r\n")[1:]
                      if h.lower().startswith("content-length:")]
            while length and len(body) < min(length[0], 65536):
                chunk = client.recv(4096)
                if not chunk:
                    break
                body += chunk
            self.requests.append((line, head))
            self.bodies.append(body)
            check = "?version&" in line
            self.respond(client, check)
        except OSError:
            pass
        finally:
            client.close()

    def send(self, client, status, body, extra=""):
        client.sendall((f"HTTP/1.1 {status}\r\nContent-Length: {len(body)}\r\n{extra}"
                        "Connection: close\r\n\r\n").encode() + body)

    def respond(self, client, check):
        ok = f"OK|Zarkovex|1.0|0|{self.token}|".encode()
        mode = self.mode
        if mode == "replay404" and self.requests[-1][0].startswith("POST"):
            self.send(client, "404 Not Found", b"not found")
        elif mode in ("good", "replay404") or (mode == "submit500" and check):
            self.send(client, "200 OK", ok if check else b"OK")
        elif mode == "submit500":
            self.send(client, "500 Internal Server Error", b"OK")
        elif mode == "slow":
            self.stop.wait(4)
            self.send(client, "200 OK", ok)
        elif mode == "drip":
            client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\nOK")
            while not self.stop.wait(0.2):
                client.sendall(b"|")
        elif mode == "huge":
            client.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
            piece = ok + b"x" * 1000
            for _ in range(2000):
                client.sendall(b"%x\r\n%s\r\n" % (len(piece), piece))
            client.sendall(b"0\r\n\r\n")
        elif mode == "error500":
            self.send(client, "500 Internal Server Error", ok)
        elif mode == "redirect":
            self.send(client, "302 Found", ok, f"Location: http://127.0.0.1:{self.port}/moved\r\n")
        elif mode == "drop":
            client.shutdown(socket.SHUT_RDWR)
        elif mode == "garbage":
            client.sendall(os.urandom(512) + b"\r\n\r\nOK|a|b|c|t|")
        elif mode == "gzip":
            import gzip
            self.send(client, "200 OK", gzip.compress(ok), "Content-Encoding: gzip\r\n")


def config_bytes():
    """A Config.cfg with an AddInfo holding a bar, written as the game writes it."""
    from leaderboard.codec import encode_text
    texts = ["false", "false", "false", "club|7%%%%", "Pilot%%%%%"]
    return "".join(encode_text(t.encode("cp1251")) + "\r\n" for t in texts).encode()


def run_game(args, work, name, settings, replay_text=None, replay_file=None, extra=()):
    """One headless run; returns (exit code, stderr, submit line of the trace)."""
    ini = os.path.join(work, "online.ini")
    if settings is None:
        if os.path.exists(ini):
            os.remove(ini)
    else:
        with open(ini, "w") as f:
            f.write(settings)
    replay = replay_file
    if replay_text is not None:
        replay = os.path.join(work, "short.replay")
        with open(replay, "w") as f:
            f.write(replay_text)
    trace = os.path.join(work, "trace.jsonl")
    done = subprocess.run([args.game, "--replay", replay, "--trace", trace, "--send-result", name,
                           *extra], cwd=work, capture_output=True, timeout=300)
    lines = [json.loads(l) for l in open(trace, encoding="utf-8") if l.strip()]
    submit = [l for l in lines if l.get("event") == "submit"]
    assert len(submit) <= 1, f"{len(submit)} submissions in one run"
    end = [l for l in lines if l.get("event") == "end"]
    return (done.returncode, done.stderr.decode("utf-8", "replace"),
            submit[-1] if submit else None, end[-1] if end else None)


@pytest.fixture(scope="module")
def args(pytestconfig):
    given = {name: pytestconfig.getoption(name) for name in ("--game", "--run-dir", "--work",
                                                             "--replay")}
    if not all(given.values()):
        pytest.skip("the client's cases need --game, --run-dir, --work and --replay")
    # The local servers are reached directly (by the game and by this script), whatever proxy
    # the environment names.
    for name in [n for n in os.environ if n.lower().endswith("_proxy")]:
        del os.environ[name]
    return SimpleNamespace(**{name[2:].replace("-", "_"): os.path.abspath(value)
                              for name, value in given.items()})


@pytest.fixture(scope="module")
def config(args):
    """The Config.cfg every run starts from and must leave as it was."""
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    for data in ("Data", "Sounds"):
        os.symlink(os.path.join(args.run_dir, data), os.path.join(args.work, data))
    config = config_bytes()
    with open(os.path.join(args.work, "Config.cfg"), "wb") as f:
        f.write(config)
    return config


@pytest.mark.parametrize("mode, timeout, shown, count", [
    # mode, TimeoutSeconds, player sees the box, requests the server should see (a stored
    # result is followed by its replay)
    ("good", 2, False, 3),
    ("replay404", 2, False, 3),
    ("submit500", 2, False, 2),
    ("slow", 1, True, 1),
    ("drip", 1, True, 1),
    ("huge", 5, True, 1),
    ("error500", 2, True, 1),
    ("redirect", 2, True, 1),
    ("drop", 2, True, 1),
    ("garbage", 2, True, 1),
    ("gzip", 2, True, 1),
])
def test_a_misbehaving_server(args, config, mode, timeout, shown, count):
    from leaderboard.codec import decode_line
    work = args.work
    server = Misbehaving(mode)
    try:
        code, err, submit, _ = run_game(
            args, work, "Abc",
            f"ServiceUrl=http://127.0.0.1:{server.port}\nTimeoutSeconds={timeout}\n",
            replay_text=SHORT_REPLAY)
        time.sleep(0.1)
        lines = [line for line, _ in server.requests]
    finally:
        server.close()
    label = f"{mode}:"
    # Only a result the service took ends with 0; any other with the runner's code 3.
    assert code == (0 if mode in ("good", "replay404") else NOT_SENT), \
        f"{label} exit code {code}: {err}"
    assert submit is not None, f"{label} no submit line in the trace"
    assert (submit["message"] == CANT) == shown, f"{label} message {submit['message']!r}"
    assert (CANT_SHOWN in err) == shown, f"{label} stderr {err!r}"
    assert submit["ok"] == (mode in ("good", "replay404")), \
        f"{label} ok {submit['ok']} ({submit['error']})"
    assert "replay not sent" not in err, f"{label} stderr {err!r}"
    assert len(lines) == count and lines[0] == CHECK_LINE, f"{label} requests {lines}"
    if mode == "good":
        heads = [head for _, head in server.requests]
        assert all("accept-encoding" not in h.lower() for h in heads), \
            f"{label} asked for compressed replies: {heads}"
        prefix = "GET /cgi/version.pl?hs&prg=Zarkovex&inf="
        assert lines[1].startswith(prefix) and lines[1].endswith(" HTTP/1.1"), \
            f"{label} submission line {lines[1]!r}"
        code_part = lines[1][len(prefix):-len(" HTTP/1.1")]
        message = decode_line(code_part)
        expected = b"type=0|name=Abc|score=0|key=X|p=tok77|add=club/7|z=0000"
        assert message == expected, f"{label} decoded message {message!r}"
        assert (lines[2] == "POST /cgi/version.pl?replay&prg=Zarkovex&p=tok77 HTTP/1.1"
               and server.bodies[2] == STAMPED_REPLAY.encode()), \
            f"{label} replay upload {lines[2]!r} {server.bodies[2]!r}"
    print(f"{mode}: shown={submit['message']!r} ok={submit['ok']} error={submit['error']!r} "
          f"requests={len(lines)}", flush=True)
    with open(os.path.join(work, "Config.cfg"), "rb") as f:
        assert f.read() == config, f"{label} Config.cfg changed"


def test_refused_settings_reach_no_server(args, config):
    """No service, and a service address the game refuses: no connection at all."""
    work = args.work
    server = Misbehaving("good")
    try:
        for label, settings in [("no online.ini", None),
                                ("user:password", f"ServiceUrl=http://u:p@127.0.0.1:{server.port}\n"),
                                ("ftp", f"ServiceUrl=ftp://127.0.0.1:{server.port}/\n")]:
            code, err, submit, _ = run_game(args, work, "Abc", settings, replay_text=SHORT_REPLAY)
            assert (code == NOT_SENT and submit and submit["message"] == CANT
                    and CANT_SHOWN in err), f"{label}: {code} {submit} {err!r}"
            if settings is not None:
                problems = [l for l in err.splitlines() if "online.ini" in l]
                assert len(problems) == 1, f"{label}: one line about online.ini, got {problems}"
            print(f"{label}: shown={submit and submit['message']!r}", flush=True)
        time.sleep(0.1)
        assert not server.requests, f"refused settings still reached the server: {server.requests}"
    finally:
        server.close()


def test_repeated_frames_send_the_result_once(args, config):
    """A replay played over and over by --repeat-frames sends its result once."""
    work = args.work
    server = Misbehaving("good")
    try:
        code, err, submit, _ = run_game(
            args, work, "Abc", f"ServiceUrl=http://127.0.0.1:{server.port}\n",
            replay_text=SHORT_REPLAY, extra=("--repeat-frames", "20"))
        time.sleep(0.1)
        lines = [line for line, _ in server.requests]
    finally:
        server.close()
    assert code == 0 and submit and submit["ok"], f"repeat: {code} {submit} {err!r}"
    assert len(lines) == 3, \
        f"repeat: {len(lines)} requests, one check, one submission and one replay wanted"
    print(f"repeat: requests={len(lines)}", flush=True)


def service_checks(port):
    """The reference service's own answers: a fresh token each check, good for one result;
    anything malformed is a 400 (or 403/404/414) and the service goes on."""
    import urllib.error
    import urllib.request
    from leaderboard.codec import encode_text
    base = f"http://127.0.0.1:{port}/cgi/version.pl"

    def get(query, path=base):
        try:
            with urllib.request.urlopen(path + query, timeout=5) as reply:
                return reply.status, reply.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as error:
            return error.code, ""

    first, second = get("?version&prg=Zarkovex"), get("?version&prg=Zarkovex")
    tokens = [reply.split("|")[4] for _, reply in (first, second)]
    assert (first[0] == 200 and first[1].startswith("OK|") and tokens[0] != tokens[1]
           and len(tokens[0]) >= 16), f"service: check replies {first} {second}"

    def message(token, name=b"Ace", score=b"10"):
        text = b"type=0|name=" + name + b"|score=" + score + b"|key=X|p=" + token.encode() + b"|add=|z="
        return encode_text(text + b"0" * (-len(text) % 5))

    good = message(tokens[0])
    cases = [
        ("a result with an issued token", "?hs&prg=Zarkovex&inf=" + good, 200),
        ("the same token again", "?hs&prg=Zarkovex&inf=" + good, 403),
        ("a token never issued", "?hs&prg=Zarkovex&inf=" + message("f" * 32), 403),
        ("symbols outside the alphabet", "?hs&prg=Zarkovex&inf=abc%21", 400),
        ("no message", "?hs&prg=Zarkovex&inf=", 400),
        ("a message of other fields", "?hs&prg=Zarkovex&inf=" + encode_text(b"name=x|score=1"), 400),
        ("a score that is no number", "?hs&prg=Zarkovex&inf=" + message(tokens[1], score=b"1e9"), 400),
        ("a bar smuggled as an extra field",
         "?hs&prg=Zarkovex&inf=" + message(tokens[1], name=b"a|score=999"), 400),
        ("an overlong message", "?hs&prg=Zarkovex&inf=" + "A" * 5000, 400),
        ("another program", "?version&prg=Other", 400),
        ("no program", "?version", 400),
        ("a key twice", "?version&prg=Zarkovex&prg=Zarkovex", 400),
        ("no action", "?prg=Zarkovex", 400),
        ("another script", "?version&prg=Zarkovex", 404, f"http://127.0.0.1:{port}/cgi/other.pl"),
        ("an overlong request line", "?version&prg=Zarkovex&x=" + "y" * 9000, 414),
    ]
    got = {what: get(query, *path)[0] for what, query, _, *path in cases}
    assert got == {what: status for what, _, status, *_ in cases}, "service: request statuses"
    status, page = get("?prg=Zarkovex&show&type=0")
    assert status == 200 and "Ace" not in page, "service: the page after the bad requests"
    print(f"service: {len(cases)} request cases answered", flush=True)


def test_the_reference_service(args, config):
    work = args.work
    db = os.path.join(work, "scores.sqlite")
    if os.path.exists(db):
        os.remove(db)
    service = subprocess.Popen([sys.executable, "-m", "leaderboard.server", "--port", "0", "--db", db],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        first = service.stdout.readline()
        port = int(first.rsplit(":", 1)[1].split("/")[0])
        settings = f"ServiceUrl=http://127.0.0.1:{port}/\nTimeoutSeconds=5\n"
        # A real game's score under a Cyrillic name with a bar, and a name that is markup.
        code, err, submit, end = run_game(args, work, "Зуб|3", settings, replay_file=args.replay)
        assert code == 0 and submit and submit["ok"] and submit["message"] == "", \
            f"reference: {code} {submit} {err!r}"
        code2, err2, submit2, end2 = run_game(args, work, "<b>&", settings, replay_text=SHORT_REPLAY)
        assert code2 == 0 and submit2 and submit2["ok"], f"reference markup: {submit2} {err2!r}"
        rows = sqlite3.connect(db).execute(
            "SELECT name, score, add_info FROM results ORDER BY id").fetchall()
        assert rows == [("Зуб/3", end["score"], "club/7"), ("<b>&", 0, "club/7")], \
            f"reference: stored {rows}, final score {end and end['score']}"
        import urllib.request
        url = f"http://127.0.0.1:{port}/cgi/version.pl?prg=Zarkovex&show&type=0"
        page = urllib.request.urlopen(url, timeout=5).read().decode("utf-8")
        with open(os.path.join(work, "world_table.html"), "w", encoding="utf-8") as f:
            f.write(page)
        # Nothing ranks before a verifier has played its replay; the page says they wait.
        assert ("Зуб/3" not in page and "<b>&" not in page and "&lt;b&gt;" not in page
               and "ждут проверки: 2" in page), \
            "reference: unverified results on the page, or no count of those waiting"
        print(f"reference: stored {rows}", flush=True)
        service_checks(port)
    finally:
        service.terminate()
        service.wait(timeout=10)
    with open(os.path.join(work, "Config.cfg"), "rb") as f:
        assert f.read() == config, "reference: Config.cfg changed"


if __name__ == "__main__":
    sys.exit(pytest.main([__file__, *sys.argv[1:]]))
