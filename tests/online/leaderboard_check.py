#!/usr/bin/env python3
"""The world table service against SQLite and against a throw-away PostgreSQL cluster, the same
cases for both: tokens across two web processes, forged and expired tokens, the version-check
flood, slow clients, replays judged by the real game's runner (only verified ones public), kill
-9 of a web process and of a verifier mid-job, a PostgreSQL restart under load, and the page in
headless Chromium. The cases of one engine share its database, in the order written here.
The package `leaderboard` is found through PYTHONPATH.

usage: python3 -m pytest leaderboard_check.py --game GAME --run-dir DIR --work DIR
           --replay FILE [--engines sqlite,postgres] [--shots DIR]
"""

import hashlib
import hmac
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from types import SimpleNamespace

import pytest

PYTHON = "/usr/bin/python3"


class Service:
    """One server.py (gunicorn master with its workers) on a free port."""

    def __init__(self, args, db, secret, *extra):
        self.process = subprocess.Popen(
            [PYTHON, "-m", "leaderboard.server", "--port", "0", "--db", db, "--secret", secret,
             "--rate-limit", "0", *extra],
            stdout=subprocess.PIPE, stderr=open(os.path.join(args.work, "service.log"), "ab"),
            text=True)
        line = self.process.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.stop()
            raise RuntimeError(f"the service did not start: {line!r}")
        self.port = int(match.group(1))

    def workers(self):
        children = []
        for pid in os.listdir("/proc"):
            if pid.isdigit():
                try:
                    with open(f"/proc/{pid}/stat") as f:
                        if int(f.read().rsplit(")", 1)[1].split()[1]) == self.process.pid:
                            children.append(int(pid))
                except (OSError, IndexError, ValueError):
                    pass
        return children

    def stop(self):
        # gunicorn's quick shutdown: nothing is in flight when a case ends, and a graceful one
        # waits out the worker's one-second beat.
        self.process.send_signal(signal.SIGINT)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def request(port, query, body=None, timeout=10):
    """(status, text) of one request on /cgi/version.pl; (0, error) when no reply came."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request("POST" if body is not None else "GET", "/cgi/version.pl?" + query,
                           body=body, headers={"Content-Type": "text/plain"} if body else {})
        reply = connection.getresponse()
        return reply.status, reply.read().decode("utf-8", "replace")
    except (OSError, http.client.HTTPException) as error:
        return 0, repr(error)
    finally:
        connection.close()


def token(port):
    status, text = request(port, "version&prg=Zarkovex")
    return text.split("|")[4] if status == 200 else ""


def submit(port, name, score, tok):
    from leaderboard.codec import result_message
    return request(port, "hs&prg=Zarkovex&inf=" + result_message(name, score, tok))[0]


def upload(port, tok, body):
    return request(port, f"replay&prg=Zarkovex&p={tok}", body=body)[0]


def signed(key, issued):
    body = f"{issued:08x}{'ab' * 8}"
    return body + hmac.new(key, body.encode(), hashlib.sha256).hexdigest()[:24]


def verdicts(port, tokens):
    return {name: request(port, f"verdict&prg=Zarkovex&p={tok}")[1].split("|")[1:2]
            for name, tok in tokens.items()}


def run_verifier(args, db, *extra, game=None):
    return subprocess.run([PYTHON, "-m", "leaderboard.verifier", "--db", db,
                           "--game", game or args.game, "--game-dir", args.run_dir, "--once",
                           *extra], capture_output=True, text=True, timeout=300)


def game_rules(args):
    """The rules version and final score of the test replay as the game plays it."""
    trace = os.path.join(args.work, "probe.trace")
    subprocess.run([args.game, "--replay", args.replay, "--trace", trace], cwd=args.run_dir,
                   check=True, capture_output=True, timeout=300)
    end = [json.loads(l) for l in open(trace) if '"event":"end"' in l][-1]
    return end["rules"], end["score"]


def with_rules(text, rules):
    lines = text.splitlines(keepends=True)
    at = next(i for i, l in enumerate(lines) if l.startswith("zvezdolom-replay"))
    return "".join(lines[:at + 1] + [f"rules {rules}\n"] + lines[at + 1:])


def tokens_cases(args, db, secret, engine):
    one, two = Service(args, db, secret), Service(args, db, secret)
    try:
        tok = token(one.port)
        got = [submit(one.port, b"Two", 5, tok), submit(two.port, b"Two", 5, tok),
               submit(one.port, b"Two", 5, tok)]
        assert got == [200, 403, 403], f"{engine}: one token through two processes: {got}"
        key = open(secret, "rb").read().strip()
        now = int(time.time())
        cases = [
            ("forged signature", tok[:-1] + ("0" if tok[-1] != "0" else "1")),
            ("expired an hour ago", signed(key, now - 3601)),
            ("issued in the future", signed(key, now + 3600)),
            ("signed by another key", signed(b"x" * 64, now)),
            ("never issued", "f" * 48),
            ("empty", ""),
        ]
        statuses = {what: submit(two.port, b"Bad", 1, bad) for what, bad in cases}
        assert statuses == {what: 403 for what, _ in cases}, f"{engine}: bad tokens"
        assert submit(two.port, b"Fresh", 2, signed(key, now - 60)) == 200, \
            f"{engine}: a token signed with the key a minute ago"

        # The flood that once evicted tokens: version checks as fast as wrk sends them.
        honest = token(one.port)
        flood = subprocess.run(["wrk", "-t1", "-c16", "-d2s",
                                f"http://127.0.0.1:{two.port}/cgi/version.pl?version&prg=Zarkovex"],
                               capture_output=True, text=True, timeout=60).stdout
        sent = int(re.search(r"(\d+) requests in", flood).group(1))
        assert sent > 1000 and "Non-2xx" not in flood, f"{engine}: flood {flood}"
        assert submit(one.port, b"Honest", 9, honest) == 200, \
            f"{engine}: the honest token after a flood of {sent} checks"
        print(f"{engine}: tokens: {len(cases)} bad ones refused, flood of {sent} checks evicted "
              "nothing", flush=True)
    finally:
        one.stop()
        two.stop()


def kept_alive(port, pauses):
    """Statuses of requests sent one after another over one connection, `pauses[i]` seconds
    before request i + 1; 0 for a request after the service closed the connection."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    got = []
    try:
        for pause in [0] + list(pauses):
            time.sleep(pause)
            try:
                connection.request("GET", "/cgi/version.pl?version&prg=Zarkovex")
                reply = connection.getresponse()
                reply.read()
                got.append(reply.status)
            except (OSError, http.client.HTTPException):
                got.append(0)
            # Never a fresh connection behind the test's back.
            connection.auto_open = 0
    finally:
        connection.close()
    return got


def pipelined(port, count):
    """Replies to `count` requests sent in one packet, read until the service closes the
    connection (when it misses one of them: after the keep-alive wait) or all have come."""
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(5)
    got = b""
    try:
        s.sendall(b"GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1\r\nHost: x\r\n\r\n" * count)
        while got.count(b"HTTP/1.1 200 OK") < count:
            data = s.recv(65536)
            if not data:
                break
            got += data
    except OSError:
        pass
    finally:
        s.close()
    return got.count(b"HTTP/1.1 200 OK")


def dripped_body(port, tok):
    """Seconds until the service drops a replay upload whose body drips, or None."""
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(0.3)
    started = time.monotonic()
    try:
        s.sendall(f"POST /cgi/version.pl?replay&prg=Zarkovex&p={tok} HTTP/1.1\r\nHost: x\r\n"
                  "Content-Length: 100\r\n\r\n".encode())
        while time.monotonic() - started < 6:
            try:
                s.sendall(b"X")
                if s.recv(100) == b"":
                    return time.monotonic() - started
            except socket.timeout:
                pass
            except OSError:
                return time.monotonic() - started
        return None
    finally:
        s.close()


def slow_clients(args, db, secret, engine):
    # Requests have 2 s each; a kept-alive connection waits 2 s for the next one.
    service = Service(args, db, secret, "--request-seconds", "2")
    dripping = []
    stop = threading.Event()
    try:
        for _ in range(150):
            s = socket.create_connection(("127.0.0.1", service.port))
            s.sendall(b"GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1\r\nHost: x\r\n")
            dripping.append(s)
        connected = time.monotonic()

        def drip():
            while not stop.wait(0.4):
                for s in dripping:
                    try:
                        s.sendall(b"X")
                    except OSError:
                        pass
        threading.Thread(target=drip, daemon=True).start()
        # One connection, each case beside the drippers: what, run, expected.
        cases = [
            ("10 quick requests over 2.25 s", lambda: kept_alive(service.port, [0.25] * 9),
             [200] * 10),
            ("idle 1 s between requests", lambda: kept_alive(service.port, [1]), [200, 200]),
            ("idle 2.4 s between requests", lambda: kept_alive(service.port, [2.4]), [200, 0]),
            ("3 requests in one packet", lambda: pipelined(service.port, 3), 3),
            ("a replay body dripping", lambda: (lambda t: t is not None and 1.9 < t < 3.5)(
                dripped_body(service.port, token(service.port))), True),
        ]
        results = {}
        threads = [threading.Thread(target=lambda c=c: results.__setitem__(c[0], c[1]()))
                   for c in cases]
        for t in threads:
            t.start()
        # How fast is the benchmark's business; here every request is answered.
        for _ in range(20):
            status = request(service.port, "version&prg=Zarkovex", timeout=5)[0]
            assert status == 200, f"{engine}: a normal request beside slow clients: {status}"
        for t in threads:
            t.join()
        assert {what: results.get(what) for what, _, _ in cases} == \
            {what: wanted for what, _, wanted in cases}, f"{engine}: one connection beside drippers"
        time.sleep(max(0.0, 2.5 - (time.monotonic() - connected)))
        stop.set()
        cut = 0
        for s in dripping:
            s.settimeout(1)
            try:
                s.sendall(b"X")
                cut += s.recv(100) == b""
            except OSError:
                cut += 1
        assert cut == len(dripping), f"{engine}: {len(dripping) - cut} slow clients kept their line"
        print(f"{engine}: slow clients: {cut} of {len(dripping)} cut at the time limit, 20 normal "
              f"requests answered meanwhile; one connection: {len(cases)} cases", flush=True)
    finally:
        stop.set()
        for s in dripping:
            s.close()
        service.stop()


def connection_limit(args, db, secret, engine):
    """Over --max-connections a new client is served in place of the oldest idle connection,
    or answered 503 at once when every connection is in the middle of a request."""
    service = Service(args, db, secret, "--max-connections", "50")
    opened = []
    try:
        opened += [socket.create_connection(("127.0.0.1", service.port)) for _ in range(80)]
        time.sleep(0.3)
        started = time.monotonic()
        served = request(service.port, "version&prg=Zarkovex", timeout=5)[0]
        beside_idle = time.monotonic() - started
        for s in opened:
            s.close()
        opened = []
        for _ in range(50):
            s = socket.create_connection(("127.0.0.1", service.port))
            s.sendall(b"GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1\r\n")
            opened.append(s)
        time.sleep(0.5)
        started = time.monotonic()
        refused = request(service.port, "version&prg=Zarkovex", timeout=5)[0]
        beside_busy = time.monotonic() - started
    finally:
        for s in opened:
            s.close()
        service.stop()
    assert served == 200 and beside_idle < 1, (f"{engine}: beside 80 idle connections: "
           f"{served} after {beside_idle:.2f} s")
    assert refused == 503 and beside_busy < 1, (f"{engine}: beside 50 busy connections: "
           f"{refused} after {beside_busy:.2f} s")
    print(f"{engine}: connection limit: served beside idle ones in {beside_idle * 1000:.0f} ms, "
          f"refused beside busy ones in {beside_busy * 1000:.0f} ms", flush=True)


def board_of(db):
    from leaderboard.store import open_store
    return open_store(db)


def replay_cases(args, db, secret, engine, rules, final):
    service = Service(args, db, secret)
    tokens = {}
    try:
        original = open(args.replay).read()
        text = with_rules(original, rules)
        path = os.path.join(args.work, "ruled.replay")
        with open(path, "w") as f:
            f.write(text)
        # Through the game's own client: the result, then its replay, with one token.
        with open(os.path.join(args.work, "online.ini"), "w") as f:
            f.write(f"ServiceUrl=http://127.0.0.1:{service.port}\nTimeoutSeconds=5\n")
        trace = os.path.join(args.work, "sent.trace")
        done = subprocess.run([args.game, "--replay", path, "--trace", trace, "--send-result",
                               "Пилот"], cwd=args.work, capture_output=True, timeout=300)
        assert done.returncode == 0, f"{engine}: the game's send: {done.stderr!r}"
        board = board_of(db)
        row = board.listing(name="Пилот")
        assert len(row) == 1, f"{engine}: the game's result was not stored"
        if row:
            tokens["real"] = board._do(lambda run: run("SELECT token FROM results WHERE id = ?",
                                                       (row[0][0],)).fetchone()[0])
        real = text.encode()
        level = re.sub(r"(seed \d+\n)", r"\1level 40\n", text, count=1)
        cases = [
            # what, score claimed, replay, upload status, verdict
            ("forged score", final + 1000, real, 200, "mismatch"),
            ("the same body again", final, real, 409, "duplicate"),
            ("damaged replay", final, b"\x00\x01 not a replay", 200, "damaged"),
            ("replay that ends nowhere", final, b"zvezdolom-replay 1\nrules %d\nseed 1\n" % rules,
             200, "damaged"),
            ("other rules", final, with_rules(original, rules + 1).encode(), 200, "other-rules"),
            ("file without rules", final, original.encode(), 200, "verified"),
            ("level 40", final, level.encode(), 200, "wrong-level"),
            ("over-long", final, b"zvezdolom-replay 1\nseed 1\nend 100000000\n", 200, "too-long"),
            ("forged score without replay", 2**31 - 1, None, None, "none"),
            ("oversized", final, b"#" * ((1 << 20) + 1), 413, "oversized"),
        ]
        stored, uploaded = {}, {}
        for what, score, body, status, _ in cases:
            tok = token(service.port)
            tokens[what] = tok
            stored[what] = submit(service.port, "Игрок".encode("cp1251"), score, tok)
            uploaded[what] = upload(service.port, tok, body) if body is not None else None
        assert stored == {what: 200 for what, *_ in cases}, f"{engine}: results not stored"
        assert uploaded == {what: status for what, _, _, status, _ in cases}, \
            f"{engine}: upload statuses"
        again = upload(service.port, tokens["forged score"], real)
        stray = upload(service.port, token(service.port), real)
        assert (again, stray) == (409, 403), f"{engine}: second upload {again}, no result {stray}"
        judged = run_verifier(args, db)
        assert judged.returncode == 0, f"{engine}: verifier: {judged.stderr}"

        # A verifier killed mid-job: the job goes back to the queue when its short lease ends.
        tok = token(service.port)
        tokens["verifier killed"] = tok
        submit(service.port, b"Again", final, tok)
        upload(service.port, tok, text.replace("\n", "\n\n", 1).encode())
        hang = os.path.join(args.work, "hang.sh")
        with open(hang, "w") as f:
            # The verifier's first run learns the game's rules: this stand-in answers it as the
            # game's trace would (the game itself may lie in a folder the sandbox hides, /tmp
            # for a clone there), and hangs on every real job.
            f.write("#!/bin/sh\n"
                    "if grep -q '^end 0$' \"$2\"; then\n"
                    "  printf '{\"event\":\"end\",\"tick\":0,\"rules\":%s}\\n' "
                    f"{game_rules(args)[0]} > \"$4\"\n"
                    "  exit 0\n"
                    "fi\n"
                    "exec sleep 8\n")
        os.chmod(hang, 0o755)
        victim = subprocess.Popen([PYTHON, "-m", "leaderboard.verifier", "--db", db,
                                   "--game", hang, "--game-dir", args.run_dir, "--lease", "2",
                                   "--poll", "0.1"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The victim learns the game's rules first (a real run of the game): on a loaded machine
        # with two cores that alone takes seconds.
        try:
            deadline = time.monotonic() + 90
            while time.monotonic() < deadline and not board.health(int(time.time()))["running"]:
                time.sleep(0.05)
            assert board.health(int(time.time()))["running"], \
                f"{engine}: the victim never took its job"
        finally:
            victim.kill()
            victim.wait()
        # Leases are kept in whole seconds: a 2 s lease has surely run out after 3.5 s.
        time.sleep(3.5)
        judged = run_verifier(args, db)
        assert judged.returncode == 0, f"{engine}: verifier: {judged.stderr}"
        got = verdicts(service.port, tokens)
        wanted = {"real": ["verified"], "verifier killed": ["verified"],
                  **{what: [verdict] for what, _, _, _, verdict in cases}}
        assert {what: got.get(what) for what in wanted} == wanted, f"{engine}: verdicts"
        tries = board._do(lambda run: run(
            "SELECT p.tries FROM replays p JOIN results r ON r.id = p.result_id "
            "WHERE r.token = ?", (tokens["verifier killed"],)).fetchone())
        assert tries == (2,), f"{engine}: the killed verifier's job was claimed {tries} times"
        # Only the three verified runs are public, whatever the others claimed.
        page = request(service.port, "prg=Zarkovex&show&type=0")[1]
        ranked = re.findall(r'<td class="n">(\d+)</td><td>([^<]*)</td><td class="n">(\d+)', page)
        assert (sorted(int(score) for _, _, score in ranked) == [final] * 3
               and "Результатов: 3" in page), f"{engine}: the public table holds {ranked}"
        board.close()
        print(f"{engine}: replays: {json.dumps(got, ensure_ascii=False)}", flush=True)
    finally:
        service.stop()


def kill_web_process(args, db, secret, engine):
    service = Service(args, db, secret, "--workers", "2")
    acknowledged, killed = [], None
    try:
        for i in range(30):
            if i == 10:
                killed = service.workers()[0]
                os.kill(killed, signal.SIGKILL)
            name = f"Kill{i}".encode()
            for _ in range(20):  # a client tries again, from the version check
                tok = token(service.port)
                if tok and submit(service.port, name, i, tok) == 200:
                    acknowledged.append(name.decode())
                    break
                time.sleep(0.1)
        status, page = request(service.port, "prg=Zarkovex&show&type=0")
    finally:
        service.stop()
    board = board_of(db)
    stored = {r[1] for r in board.listing(limit=1000) if r[1].startswith("Kill")}
    board.close()
    assert len(acknowledged) == 30 and stored == set(acknowledged), \
        f"{engine}: after kill -9 of worker {killed}: {len(acknowledged)} acknowledged, " \
        f"{len(stored)} stored"
    print(f"{engine}: kill -9 of a web process: {len(stored)} of 30 results stored", flush=True)


def chromium(url, out, *options):
    profile = tempfile.mkdtemp(prefix="zv-chromium-")
    try:
        return subprocess.run(
            ["/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}", *options, url],
            capture_output=True, text=True, timeout=120, cwd=out).stdout
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def page_cases(args, db, secret, engine):
    service = Service(args, db, secret, *(["--art", args.art] if args.art else []))
    try:
        nasty = b"\x1b[31m\xc7\xeb\xee\xe9\x00<i>"  # ESC, "Злой" in Windows-1251, NUL, markup
        players = [(b"Filler%d" % i, 3 + i) for i in range(55)] + [(nasty, 10**6)]
        for number, (name, score) in enumerate(players):
            tok = token(service.port)
            submit(service.port, name, score, tok)
            upload(service.port, tok, b"zvezdolom-replay 1\nseed %d\nend 0\n" % number)
        submit(service.port, b"Waiting", 10**7, token(service.port))
        # What the verifier would say of them, said here: the page is the case, not the runner.
        board = board_of(db)
        while (job := board.claim("page", 60, int(time.time()))) is not None:
            board.finish(job[0], "page", "verified")
        board.close()
        # One left waiting: counted apart, not ranked.
        tok = token(service.port)
        submit(service.port, b"Queued", 10**7, tok)
        upload(service.port, tok, b"zvezdolom-replay 1\nseed 999\nend 0\n")
        base = f"http://127.0.0.1:{service.port}/cgi/version.pl?prg=Zarkovex&show&type=0"
        out = args.shots or args.work
        os.makedirs(out, exist_ok=True)
        first = chromium(base, out, "--dump-dom")
        assert ("Злой" in first and "\x1b" not in first and "\x00" not in first
               and "<i>" not in first.split("<body>", 1)[-1].replace("<input", "")), \
            f"{engine}: the control characters or markup of a name reached the page"
        rows = re.findall(r"<tr[^>]*><td class=\"n\">(\d+)</td><td>([^<]*)</td>", first)
        assert (rows[:1] == [("1", "\ufffd[31mЗлой\ufffd&lt;i&gt;")] and len(rows) == 50
               and "Waiting" not in first and "Queued" not in first), \
            f"{engine}: first page rows {rows[:2]} ({len(rows)})"
        ranked = request(service.port, "prg=Zarkovex&show&type=0&name=Filler3")[1]
        place = re.search(r"Filler3: место (\d+)", ranked)
        # Four verified runs of the replay cases rank above the fillers.
        assert (place is not None and place.group(1) == "56" and 'class="me"' in ranked
               and "Страница 2 из 2" in ranked), \
            f"{engine}: a player's rank by name: {place and place.group(0)}"
        if engine == "sqlite":
            # Headless Chromium paints nothing of a page its script scrolled: the looked-up
            # place is shown in a window as tall as the page instead.
            shots = [("world_table.png", "1280,900", "&lang=ru"),
                     ("world_table_phone.png", "360,800", "&lang=ru"),
                     ("world_table_en.png", "1280,900", "&lang=en"),
                     ("world_table_place_phone.png", "360,2200", "&name=Filler30"),
                     ("world_table_week_en_phone.png", "360,800", "&lang=en&table=week")]
            for shot, size, extra in shots:
                chromium(base + extra, out, f"--screenshot={os.path.join(out, shot)}",
                         f"--window-size={size}")
                assert os.path.getsize(os.path.join(out, shot)) > 5000, f"{engine}: {shot}"
            # 360 px: nothing wider than the screen.
            wide = chromium(base, out, "--window-size=360,800", "--run-all-compositor-stages-"
                            "before-draw", "--virtual-time-budget=2000", "--dump-dom")
            assert "<table" in wide, f"{engine}: the phone page did not load"
            if args.art:
                # The browser took the page's own pictures and fonts from the service.
                with open(os.path.join(args.work, "service.log"), "rb") as f:
                    logged = f.read()
                for name in (b"title-ru.png", b"title-en.png", b"sky.png", b"icon.png",
                             b"heading.woff2", b"table.woff2"):
                    assert re.search(rb'"GET /look/' + re.escape(name) + rb'" (200|304) ',
                                     logged) is not None, \
                        f"{engine}: the browser did not get /look/{name.decode()}"
        with open(os.path.join(args.work, "service.log"), "rb") as f:
            logged = f.read()
        assert b"\x1b" not in logged and b"\x00" not in logged, \
            f"{engine}: a control character reached the service's log"
        assert (re.search(rb'127\.0\.0\.1 "GET /cgi/version.pl\?hs&prg=Zarkovex&inf=<\d+>" 200 ',
                         logged) is not None and not re.search(rb"p=[0-9a-f]{48}", logged)), \
            f"{engine}: no access log line of a result"
        print(f"{engine}: page: {len(rows)} rows, rank {place and place.group(1)}", flush=True)
    finally:
        service.stop()


def database_restart(args, db, secret, engine, cluster):
    """PostgreSQL stopped at once and started again while two web processes take results and
    a verifier judges: nothing acknowledged is lost, no 500 after the restart, the verifier
    lives on and judges what came meanwhile."""
    service = Service(args, db, secret, "--workers", "2")
    verifier = subprocess.Popen([PYTHON, "-m", "leaderboard.verifier", "--db", db, "--game",
                                 args.game, "--game-dir", args.run_dir, "--poll", "0.2"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    body = open(args.replay, "rb").read()
    acknowledged, statuses, restarted = [], [], []
    try:
        for i in range(40):
            if i == 15:
                cluster.restart()
                restarted.append(len(statuses))
            tok = token(service.port)
            status = submit(service.port, b"Restart%d" % i, i, tok) if tok else 0
            statuses.append(status)
            if status == 200:
                acknowledged.append(f"Restart{i}")
                if i % 10 == 0:
                    upload(service.port, tok, body.replace(b"\n", b"\n" * (2 + i), 1))
        board = board_of(db)
        for _ in range(200):
            if board.waiting() == 0:
                break
            time.sleep(0.1)
        stored = {r[1] for r in board.listing(limit=1000) if r[1].startswith("Restart")}
        judged = [r[4] for r in board.listing(limit=1000) if r[1].startswith("Restart")]
        board.close()
    finally:
        service.stop()
        verifier.terminate()
        verifier.wait(timeout=10)
    assert 500 not in statuses and set(acknowledged) == stored and len(stored) >= 38, \
        f"{engine}: database restart: statuses {statuses}, {len(stored)} stored of " \
        f"{len(acknowledged)} acknowledged"
    assert verifier.returncode == 0 and "queued" not in judged, \
        f"{engine}: the verifier after the restart: exit {verifier.returncode}, {judged}"
    print(f"{engine}: database restart: {len(stored)} of 40 results stored, statuses after it "
          f"{sorted(set(statuses[restarted[0]:]))}", flush=True)


@pytest.fixture(scope="module")
def args(pytestconfig):
    given = {name: pytestconfig.getoption(name) for name in ("--game", "--run-dir", "--work",
                                                             "--replay")}
    if not all(given.values()):
        pytest.skip("the whole service's cases need --game, --run-dir, --work and --replay")
    # The local servers are reached directly, whatever proxy the environment names.
    for name in [n for n in os.environ if n.lower().endswith("_proxy")]:
        del os.environ[name]
    args = SimpleNamespace(**{name[2:].replace("-", "_"): os.path.abspath(value)
                              for name, value in given.items()})
    args.shots = pytestconfig.getoption("--shots")
    args.art = pytestconfig.getoption("--art")
    args.engines = pytestconfig.getoption("--engines").split(",")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    for data in ("Data", "Sounds"):
        os.symlink(os.path.join(args.run_dir, data), os.path.join(args.work, data))
    return args


@pytest.fixture(scope="module")
def played(args):
    """(rules, final score) of the test replay."""
    return game_rules(args)


@pytest.fixture(scope="module", params=["sqlite", "postgres"])
def world(request, args):
    """One engine's database and secret, shared by its cases."""
    engine = request.param
    if engine not in args.engines:
        pytest.skip(f"{engine} not among --engines")
    cluster = request.getfixturevalue("cluster") if engine == "postgres" else None
    db = cluster.new_database("world") if cluster else os.path.join(args.work, "scores.sqlite")
    return SimpleNamespace(engine=engine, db=db, cluster=cluster,
                           secret=os.path.join(args.work, f"{engine}.secret"))


def test_tokens(args, world):
    tokens_cases(args, world.db, world.secret, world.engine)


def test_slow_clients(args, world):
    slow_clients(args, world.db, world.secret, world.engine)


def test_replays(args, world, played):
    replay_cases(args, world.db, world.secret, world.engine, *played)


def test_kill_web_process(args, world):
    kill_web_process(args, world.db, world.secret, world.engine)


def test_page(args, world):
    page_cases(args, world.db, world.secret, world.engine)


def test_connection_limit(args, world):
    # The web tier's own, whatever the database.
    if world.engine != "sqlite":
        pytest.skip("checked once, on SQLite")
    connection_limit(args, world.db, world.secret, world.engine)


def test_database_restart(args, world):
    if world.cluster is None:
        pytest.skip("a restart is PostgreSQL's")
    database_restart(args, world.db, world.secret, world.engine, world.cluster)


if __name__ == "__main__":
    sys.exit(pytest.main([__file__, *sys.argv[1:]]))
