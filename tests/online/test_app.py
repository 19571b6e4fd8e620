"""The WSGI app in-process on both engines: the game's flow and its "OK" as on the wire, the
public table, the page in two languages, the replay to watch, operations."""

import os
import re
import shutil
import subprocess
import sys

import pytest

from leaderboard.app import App, Complaints, RateLimit, logged_request
from leaderboard.codec import result_message
from leaderboard.verdicts import Verdict


def send(client, name, score, replay=None):
    """The game's flow: version check, result, replay. (result status, upload status, token)."""
    status, _, body = client("version&prg=Zarkovex")
    assert status == 200
    token = body.decode().split("|")[4]
    sent = client("hs&prg=Zarkovex&inf=" + result_message(name.encode("cp1251"), score, token))
    upload = client(f"replay&prg=Zarkovex&p={token}", replay)[0] if replay is not None else None
    return sent[0], sent[2], upload, token


def verify_all(store, now, verdict=Verdict.VERIFIED):
    while (job := store.claim("test", 60, now)) is not None:
        store.finish(job[0], "test", verdict)


def page(client, extra="", **headers):
    status, _, body = client("prg=Zarkovex&show&type=0" + extra, **headers)
    assert status == 200
    return body.decode()


def test_only_verified_runs_are_public(client, store, clock):
    assert send(client, "Forger", 2**31 - 1)[:2] == (200, b"OK")
    assert send(client, "Honest", 400, b"zvezdolom-replay 1\nseed 1\nend 9\n")[1:3] == (b"OK", 200)
    _, _, dup, dup_token = send(client, "Copier", 999, b"zvezdolom-replay 1\nseed 1\nend 9\n")
    assert dup == 409 and store.verdict_of(dup_token) is Verdict.DUPLICATE
    text = page(client)
    assert "Forger" not in text and "Honest" not in text and "ждут проверки: 1" in text
    verify_all(store, clock.now)
    text = page(client, "&name=Honest")
    assert "Forger" not in text and "Copier" not in text
    assert re.search(r'<tr class="me" id="me"><td class="n">1</td><td>Honest</td>', text)
    assert "scrollIntoView" in text and "ждут проверки" not in text
    assert "Forger: в таблице нет" in page(client, "&name=Forger")


def test_page_languages_tables_and_escaping(client, store, clock):
    send(client, "<b>&amp;", 50, b"zvezdolom-replay 1\nseed 2\nend 9\n")
    verify_all(store, clock.now)
    english = page(client, HTTP_ACCEPT_LANGUAGE="en-GB,en;q=0.9")
    assert 'lang="en"' in english and "world table" in english
    assert "&lt;b&gt;&amp;amp;" in english and "<b>&amp;" not in english
    assert 'lang="ru"' in page(client, "&lang=ru", HTTP_ACCEPT_LANGUAGE="en")
    for table, title in (("today", "За сегодня"), ("week", "За неделю"), ("players", "Лучшие")):
        text = page(client, f"&table={table}")
        assert "&lt;b&gt;" in text and f'class="on">{title}' in text
    clock.now += 8 * 86400
    assert "&lt;b&gt;" not in page(client, "&table=week")
    assert "&lt;b&gt;" in page(client)


def test_replay_to_watch(client, store, clock):
    body = b"zvezdolom-replay 1\nseed 3\nend 9\n"
    send(client, "Watched", 10, body)
    send(client, "Mismatched", 20, b"zvezdolom-replay 1\nseed 4\nend 9\n")
    ids = {name: store.listing(name=name)[0][0] for name in ("Watched", "Mismatched")}
    job = store.claim("test", 60, clock.now)
    store.finish(job[0], "test", Verdict.VERIFIED)
    job = store.claim("test", 60, clock.now)
    store.finish(job[0], "test", Verdict.MISMATCH)
    status, headers, got = client(f"prg=Zarkovex&watch={ids['Watched']}")
    assert (status, got) == (200, body) and headers["Content-Type"].startswith("text/plain")
    assert f"watch={ids['Watched']}" in page(client)
    assert client(f"prg=Zarkovex&watch={ids['Mismatched']}")[0] == 404
    assert client("prg=Zarkovex&watch=x")[0] == 400


def test_top_ten_for_the_game(client, store, clock):
    assert client("prg=Zarkovex&top&type=0&format=txt")[2] == b"OK\n"
    send(client, "Unverified", 10**6, b"zvezdolom-replay 1\nseed 99\nend 9\n")
    for i in range(12):
        name = "Игрок/11" if i == 11 else f"P{i}"
        send(client, name, 100 + i, b"zvezdolom-replay 1\nseed %d\nend 9\n" % i)
    store.finish(store.claim("test", 60, clock.now)[0], "test", Verdict.MISMATCH)
    verify_all(store, clock.now)
    status, headers, body = client("prg=Zarkovex&top&type=0&format=txt")
    assert status == 200 and headers["Content-Type"].startswith("text/plain")
    lines = body.decode("ascii").splitlines()
    assert lines[0] == "OK" and len(lines) == 11
    rows = [line.split("|") for line in lines[1:]]
    assert [row[0] for row in rows] == [str(place) for place in range(1, 11)]
    assert [int(row[2]) for row in rows] == list(range(111, 101, -1))
    # The name comes back in the game's own code page.
    assert rows[0][1] == "%C8%E3%F0%EE%EA%2F11"
    assert all(row[1] != "P0" and row[1] != "Unverified" for row in rows)
    assert client(f"prg=Zarkovex&watch={rows[0][3]}")[2] == b"zvezdolom-replay 1\nseed 11\nend 9\n"


def test_top_ten_of_a_period(client, store, clock):
    """The game's table for today and this week (UTC) beside all time; the request without a
    period is all time, as before."""
    now = clock.now
    day = now - now % 86400
    monday = day - 4 * 86400  # the clock's day is a Friday
    for name, score, when in (("LastWeek", 300, monday - 1), ("Monday", 200, monday),
                              ("Today", 100, day + 5)):
        clock.now = when
        send(client, name, score, b"zvezdolom-replay 1\nseed %d\nend 9\n" % score)
    clock.now = now
    verify_all(store, now)

    def names(query):
        status, _, body = client("prg=Zarkovex&top&type=0" + query + "&format=txt")
        lines = body.decode("ascii").splitlines()
        return status, [line.split("|")[1] for line in lines[1:]] if lines[:1] == ["OK"] else body
    cases = [("", ["LastWeek", "Monday", "Today"]), ("&table=all", ["LastWeek", "Monday", "Today"]),
             ("&table=week", ["Monday", "Today"]), ("&table=today", ["Today"])]
    for query, expected in cases:
        assert names(query) == (200, expected), query
    for query in ("&table=players", "&table=year", "&table="):
        assert names(query) == (400, b"unknown table\n"), query
    # Places count within the period.
    assert client("prg=Zarkovex&top&type=0&table=week&format=txt")[2].split(b"\n")[2][:2] == b"2|"
    clock.now = day + 86400
    assert names("&table=today") == (200, [])
    assert names("&table=week") == (200, ["Monday", "Today"])


def test_health_and_metrics(client, store, clock):
    send(client, "Queued", 10, b"zvezdolom-replay 1\nseed 5\nend 9\n")
    clock.now += 30
    assert client("", path="/health")[:3:2] == (200, b"ok queue=1\n")
    status, headers, text = client("", path="/metrics")
    text = text.decode()
    assert status == 200 and headers["Content-Type"].startswith("text/plain; version=0.0.4")
    assert 'zvezdolom_results{verdict="queued"} 1.0' in text
    assert "zvezdolom_queue_depth 1.0" in text and "zvezdolom_queue_oldest_seconds 30.0" in text


def test_rate_limit_by_client_address(store, clock):
    from conftest import Client
    client = Client(App(store, b"k" * 64, clock=clock, rate_per_minute=4,
                        trusted_proxies=["10.0.0.1"], access_log=False))
    statuses = [client("version&prg=Zarkovex", HTTP_X_FORWARDED_FOR=f"1.2.3.{i // 3}")[0]
                for i in range(6)]
    # Two a burst for each forwarded address; the page is never limited.
    assert statuses == [200, 200, 429, 200, 200, 429]
    assert client("prg=Zarkovex&show&type=0", HTTP_X_FORWARDED_FOR="1.2.3.0")[0] == 200
    untrusted = Client(App(store, b"k" * 64, clock=clock, rate_per_minute=4, access_log=False))
    got = [untrusted("version&prg=Zarkovex", HTTP_X_FORWARDED_FOR=f"9.9.9.{i}")[0]
           for i in range(3)]
    assert got == [200, 200, 429]  # a forged header from a client counts for nothing


def test_access_log_and_failures(client, store, capsys, monkeypatch):
    assert logged_request({"REQUEST_METHOD": "GET", "PATH_INFO": "/cgi/version.pl",
                           "QUERY_STRING": "hs&prg=Zarkovex&inf=ABCDEF"}) == \
        "GET /cgi/version.pl?hs&prg=Zarkovex&inf=<6>"
    app = App(store, b"k" * 64)
    from conftest import Client
    Client(app)("replay&prg=Zarkovex&p=" + "a" * 48, b"x")
    line = capsys.readouterr().err
    assert re.match(r'leaderboard: \d{4}-\d\d-\d\dT[\d:]+Z 10\.0\.0\.1 "POST /cgi/version.pl\?'
                    r'replay&prg=Zarkovex&p=<48>" 403 [\d.]+ms\n$', line)

    def full(*_):
        raise OSError(28, "No space left on device")
    monkeypatch.setattr(store, "add_result", full)
    client = Client(App(store, b"k" * 64, access_log=False))
    for _ in range(50):
        assert send(client, "Full", 1)[0] == 500
    logged = capsys.readouterr().err.splitlines()
    assert len(logged) == 1 and "No space left" in logged[0]


def test_complaints_and_buckets_recover():
    now = [0.0]
    complain = Complaints(clock=lambda: now[0])
    assert complain("disk", "full") and not complain("disk", "full")
    now[0] = 6
    assert complain("disk", "full")
    limit = RateLimit(60, burst=1, clock=lambda: now[0])
    assert limit.allow("a") and not limit.allow("a")
    now[0] += 1
    assert limit.allow("a")


FULL_DISK = r"""
import io, os, sys
from leaderboard import store as storage
from leaderboard.app import App
from leaderboard.codec import result_message
folder = sys.argv[1]
board = storage.open_store(os.path.join(folder, "scores.sqlite"))
board.migrate()
app = App(board, b"k" * 64, access_log=False)

def send(n):
    got = []
    environ = {"REQUEST_METHOD": "GET", "PATH_INFO": "/cgi/version.pl", "REMOTE_ADDR": "1.2.3.4",
               "QUERY_STRING": "version&prg=Zarkovex", "wsgi.input": io.BytesIO()}
    token = b"".join(app(environ, lambda s, h: None)).decode().split("|")[4]
    environ["QUERY_STRING"] = "hs&prg=Zarkovex&inf=" + result_message(b"N%d" % n, n, token)
    app(environ, lambda s, h: got.append(s))
    return got[0].split()[0]

filler = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT)
try:
    while True:
        os.write(filler, b"x" * 512)
except OSError:
    os.close(filler)
full = [send(n) for n in range(200)]
os.remove(os.path.join(folder, "filler"))
after = [send(n) for n in range(1000, 1005)]
print(" ".join(full[:1] + sorted(set(full)) + ["|"] + after))
"""


def test_a_full_disk_is_logged_once_a_while_and_the_service_recovers(tmp_path):
    if os.getuid() != 0 or not shutil.which("unshare"):
        pytest.skip("needs root to mount a small file system")
    script = tmp_path / "full.py"
    script.write_text(FULL_DISK)
    disk = tmp_path / "disk"
    disk.mkdir()
    done = subprocess.run(
        ["unshare", "-m", "sh", "-c", f"mount -t tmpfs -o size=512k tmpfs {disk} && "
         f"exec {sys.executable} {script} {disk}"], capture_output=True, text=True, timeout=60,
        env=dict(os.environ))
    statuses = done.stdout.split()
    logged = [line for line in done.stderr.splitlines()
              if line.startswith("leaderboard:") and "stored" not in line]
    assert statuses[-6:] == ["|", "200", "200", "200", "200", "200"], done.stderr[-2000:]
    assert "500" in statuses[:-6]
    assert len(logged) == 1 and "full" in logged[0], logged
