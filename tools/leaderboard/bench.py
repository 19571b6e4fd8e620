#!/usr/bin/env python3
"""Figures of the world table service, client and service on 127.0.0.1, bounded loops of a few
seconds each, SQLite and PostgreSQL side by side at 200 000 ranked results. Prints
`name: value` lines, each with its goal after a `#`:

  leaderboard_submit_{per_s,p99_ms}_alone_ENGINE: version check + submission, 8 clients;
  leaderboard_submit_{per_s,p99_ms}_beside_lookups_ENGINE: the same while 8 clients look up
      random players' places (&name=), and _ratio: throughput beside over alone;
  leaderboard_deep_page_p99_ms_ENGINE: random pages of the whole table;
  leaderboard_page1_p99_ms_ENGINE: the first page;
  leaderboard_scale_2web_vs_1web_postgres: pages a second, two web processes over one;
  leaderboard_new_client_wait_ms_beside_2000_idle_ENGINE: a fresh client's wait for an answer
      while 2000 idle connections are open (1000 a process are held, the others refused);
  verify_seconds_per_minute_of_play: CPU of one verification per minute of recorded play.

A p99 is the median of ROUNDS rounds: other work on a shared machine makes single rounds jump.

usage: bench.py [--game GAME --run-dir DIR --replay FILE] [--seconds N]
"""

import os
import sys

if __name__ == "__main__" and not __package__:
    # Started as a file (bench/run does): run as the package's module, the package found from
    # its own folder.
    os.environ["PYTHONPATH"] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.execv(sys.executable, [sys.executable, "-m", "leaderboard.bench", *sys.argv[1:]])

import argparse  # noqa: E402
import http.client  # noqa: E402
import re  # noqa: E402
import resource  # noqa: E402
import signal  # noqa: E402
import socket  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import threading  # noqa: E402
import time  # noqa: E402

from .codec import result_message  # noqa: E402
from .throwaway_pg import Cluster  # noqa: E402

TICKS_PER_MINUTE = 120 * 60
ROWS = 200_000
ROUNDS = 3
PAGE = "/cgi/version.pl?prg=Zarkovex&show&type=0"
CHECK = "/cgi/version.pl?version&prg=Zarkovex"


class Service:
    def __init__(self, db, secret, *extra):
        self.process = subprocess.Popen(
            [sys.executable, "-m", "leaderboard.server", "--port", "0", "--db", db,
             "--secret", secret, "--rate-limit", "0", "--no-access-log", *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(re.search(r":(\d+)/", self.process.stdout.readline()).group(1))
        # The master says it listens before its worker has started: a figure must not time
        # the worker's start.
        for _ in range(300):
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
            try:
                connection.request("GET", CHECK)
                if connection.getresponse().status == 200:
                    break
            except (OSError, http.client.HTTPException):
                time.sleep(0.1)
            finally:
                connection.close()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def stop(self):
        # gunicorn's quick shutdown: a graceful one waits out the worker's one-second beat.
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=15)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))] if values else 0.0


def submissions(port, seconds, clients=8):
    """(pairs a second, p99 ms) of version check + submission from `clients` threads."""
    latencies, lock, stop = [], threading.Lock(), time.monotonic() + seconds

    def client(number):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        mine, n = [], 0
        while time.monotonic() < stop:
            started = time.monotonic()
            connection.request("GET", CHECK)
            token = connection.getresponse().read().decode().split("|")[4]
            n += 1
            message = result_message(b"Bench%d_%d" % (number, n), n, token)
            connection.request("GET", "/cgi/version.pl?hs&prg=Zarkovex&inf=" + message)
            reply = connection.getresponse()
            reply.read()
            if reply.status == 200:
                mine.append(time.monotonic() - started)
        connection.close()
        with lock:
            latencies.extend(mine)

    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return len(latencies) / seconds, percentile(latencies, 99) * 1000


def wrk(url, seconds, connections, script=None):
    """(requests a second, p99 in ms) from wrk --latency."""
    command = ["wrk", "-t1", f"-c{connections}", f"-d{seconds}s", "--latency"]
    if script:
        command += ["-s", script]
    out = subprocess.run(command + [url], capture_output=True, text=True,
                         timeout=seconds + 60).stdout
    rate = float(re.search(r"Requests/sec:\s*([\d.]+)", out).group(1))
    value, unit = re.search(r"99%\s+([\d.]+)(us|ms|s)", out).groups()
    scale = {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
    if "Non-2xx" in out or "Socket errors" in out:
        print(f"bench: wrk saw errors: {out}", file=sys.stderr)
    return rate, float(value) * scale


def random_requests(work, name, template, top):
    """A wrk script asking `template` with a random number 1..top each request."""
    path = os.path.join(work, name + ".lua")
    with open(path, "w") as f:
        f.write(f'math.randomseed(7)\nrequest = function()\n  return wrk.format("GET", '
                f'"{template}" .. math.random(1, {top}))\nend\n')
    return path


def median_p99(what, url, seconds, connections, script=None):
    wrk(url, 1, connections, script)  # warm up
    rounds = [wrk(url, seconds, connections, script)[1] for _ in range(ROUNDS)]
    print(f"bench: {what}: p99 ms {' '.join(f'{v:.1f}' for v in rounds)} "
          f"(load {os.getloadavg()[0]:.1f})", file=sys.stderr)
    return sorted(rounds)[len(rounds) // 2]


def fill(db, rows):
    """`rows` verified results straight into the database, as many players' verified runs
    would leave, then the rank tree made from them."""
    from .store import open_store
    board = open_store(db)
    board.migrate()
    postgres = db.startswith("postgresql://")
    series = ("generate_series(1, ?) AS n(i)" if postgres else
              "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
              "SELECT i FROM n)")
    score = "mod(i * 7919, 1000003)" if postgres else "(i * 7919) % 1000003"
    board._do(lambda run: run(
        "INSERT INTO results (name, score, add_info, time, verdict, public) SELECT 'P' || i, "
        f"{score}, '', 0, 'verified', 1 FROM {series}", (rows,)), write=True)
    board.rebuild_ranks()
    if postgres:
        board._do(lambda run: run("ANALYZE"), write=True)
    board.close()


def new_client_wait(service, idle=2000, probes=20):
    """The median wait of a fresh connection for an answer (any status) while `idle`
    connections sit open without a byte."""
    sockets = []
    try:
        for _ in range(idle):
            sockets.append(socket.create_connection(("127.0.0.1", service.port)))
        time.sleep(0.2)
        waits, refused = [], 0
        for _ in range(probes):
            started = time.monotonic()
            connection = http.client.HTTPConnection("127.0.0.1", service.port, timeout=10)
            try:
                connection.request("GET", CHECK)
                reply = connection.getresponse()
                reply.read()
                refused += reply.status == 503
            except (OSError, http.client.HTTPException):
                refused += 1
            finally:
                connection.close()
            waits.append(time.monotonic() - started)
        return percentile(waits, 50) * 1000, refused
    finally:
        for s in sockets:
            s.close()


def verify_cost(args):
    """CPU seconds of the runner per minute of recorded play, for one replay, in the sandbox."""
    from .verifier import Sandbox, end_of, judge, run_game
    sandbox = Sandbox()
    body = open(args.replay, "rb").read()
    _, trace, _ = run_game(args.game, args.run_dir, body, 60, sandbox)
    end = end_of(trace)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    verdict, _ = judge(args.game, args.run_dir, end["score"], body, sandbox, end["rules"])
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if verdict != "verified":
        print(f"bench: the verification said {verdict}", file=sys.stderr)
    return cpu / (end["tick"] / TICKS_PER_MINUTE), end["tick"]


def figure(name, value, goal, digits=1):
    print(f"{name}: {value:.{digits}f}  # goal {goal}", flush=True)


def engine_figures(engine, db, secret, work, seconds):
    fill(db, ROWS)
    lookups = random_requests(work, "lookups", PAGE + "&name=P", ROWS)
    deep = random_requests(work, "deep", PAGE + "&page=", ROWS // 50)
    service = Service(db, secret)
    try:
        alone = [submissions(service.port, seconds) for _ in range(ROUNDS)]
        rate_alone, p99_alone = sorted(alone)[ROUNDS // 2]
        beside = []
        for _ in range(ROUNDS):
            others = subprocess.Popen(["wrk", "-t1", "-c8", f"-d{seconds + 2}s", "-s", lookups,
                                       service.url(PAGE)], stdout=subprocess.DEVNULL)
            time.sleep(0.5)
            beside.append(submissions(service.port, seconds))
            others.wait()
        rate_beside, p99_beside = sorted(beside)[ROUNDS // 2]
        figure(f"leaderboard_submit_per_s_alone_{engine}", rate_alone, "(reference)", 0)
        figure(f"leaderboard_submit_p99_ms_alone_{engine}", p99_alone, "< 50")
        figure(f"leaderboard_submit_per_s_beside_lookups_{engine}", rate_beside, "(below)", 0)
        figure(f"leaderboard_submit_p99_ms_beside_lookups_{engine}", p99_beside, "< 50")
        figure(f"leaderboard_submit_beside_lookups_ratio_{engine}", rate_beside / rate_alone,
               ">= 0.50", 2)
        figure(f"leaderboard_deep_page_p99_ms_{engine}",
               median_p99(f"{engine} deep pages", service.url(PAGE), seconds, 4, deep), "< 20")
        figure(f"leaderboard_page1_p99_ms_{engine}",
               median_p99(f"{engine} page 1", service.url(PAGE), seconds, 4), "< 20")
        figure(f"leaderboard_lookup_p99_ms_{engine}",
               median_p99(f"{engine} place look-ups", service.url(PAGE), seconds, 4, lookups),
               "(look-ups alone)")
    finally:
        service.stop()
    service = Service(db, secret)
    try:
        wait, refused = new_client_wait(service)
    finally:
        service.stop()
    figure(f"leaderboard_new_client_wait_ms_beside_2000_idle_{engine}", wait, "< 500")
    print(f"bench: {engine}: {refused} of 20 new clients answered 503 (over the limit)",
          file=sys.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game")
    parser.add_argument("--run-dir")
    parser.add_argument("--replay")
    parser.add_argument("--seconds", type=int, default=3)
    parser.add_argument("--engines", default="sqlite,postgres")
    args = parser.parse_args()
    for name in [n for n in os.environ if n.lower().endswith("_proxy")]:
        del os.environ[name]
    # 2000 idle connections and the service's own: the open-files limit as high as allowed.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 65536)), hard))
    # Latency figures mean little on a machine busy with other work: say how busy it was.
    print(f"bench: load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores",
          file=sys.stderr)
    if args.game:
        args.game, args.run_dir, args.replay = map(os.path.abspath,
                                                   (args.game, args.run_dir, args.replay))
    engines = args.engines.split(",")
    with tempfile.TemporaryDirectory(prefix="zv-bench-") as work, Cluster() as cluster:
        secret = os.path.join(work, "key")
        databases = {"sqlite": os.path.join(work, "scores.sqlite"),
                     "postgres": cluster.new_database("bench")}
        for engine in engines:
            engine_figures(engine, databases[engine], secret, work, args.seconds)
        if "postgres" in engines:
            rates = {}
            for workers in (1, 2, 1, 2):
                service = Service(databases["postgres"], secret, "--workers", str(workers))
                try:
                    wrk(service.url(PAGE), 1, 16)  # warm up
                    rate, _ = wrk(service.url(PAGE), args.seconds, 16)
                finally:
                    service.stop()
                rates[workers] = max(rates.get(workers, 0), rate)
            figure("leaderboard_page_per_s_1web_postgres", rates[1], "(reference)", 0)
            figure("leaderboard_page_per_s_2web_postgres", rates[2], "(below)", 0)
            figure("leaderboard_scale_2web_vs_1web_postgres", rates[2] / rates[1],
                   ">= 1.8 where cores are free", 2)
        if args.game:
            cost, ticks = verify_cost(args)
            figure("verify_seconds_per_minute_of_play", cost, "(budget 2.0 + 5 s a replay)", 3)
            print(f"bench: verified a replay of {ticks} ticks", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
