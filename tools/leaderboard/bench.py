#!/usr/bin/env python3
"""Figures of the world table service, client and service on 127.0.0.1, bounded loops of a few
seconds each. Prints `name: value` lines:

  leaderboard_pairs_per_s_{sqlite,postgres} (+ _p50_ms, _p99_ms): version check + submission,
      8 clients on keep-alive connections, one web process;
  leaderboard_scale_2web_vs_1web_postgres: table pages a second from wrk with two web processes
      over one, side by side against one PostgreSQL;
  leaderboard_table_p99_ms_200k[_postgres]: the page with 200 000 rows stored;
  leaderboard_p99_ms_with_300_slow_clients: version checks while 300 clients drip, beside
      leaderboard_p99_ms_version_alone, the same checks without them: what the machine allows;
  leaderboard_p99_ms_beside_rank_lookups_200k: version checks while a client asks a player's
      rank at 200 000 rows over and over (SQLite: a query of tens of ms each);
  verify_seconds_per_minute_of_play: CPU of one verification per minute of recorded play.

A p99 is the median of ROUNDS rounds of a few seconds: other work on a shared machine makes
single rounds jump. Each round is printed to stderr.

usage: bench.py [--game GAME --run-dir DIR --replay FILE] [--seconds N]
"""

import argparse
import http.client
import json
import os
import re
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from codec import result_message  # noqa: E402
from throwaway_pg import Cluster  # noqa: E402

TICKS_PER_MINUTE = 120 * 60


class Service:
    def __init__(self, db, secret, *extra):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "server.py"), "--port", "0", "--db", db,
             "--secret", secret, *extra], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True)
        self.port = int(re.search(r":(\d+)/", self.process.stdout.readline()).group(1))
        # The master says it listens before its worker has started: a figure must not time
        # the worker's start.
        for _ in range(300):
            try:
                connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
                connection.request("GET", "/cgi/version.pl?version&prg=Zarkovex")
                if connection.getresponse().status == 200:
                    break
            except (OSError, http.client.HTTPException):
                time.sleep(0.1)
            finally:
                connection.close()

    def stop(self):
        # gunicorn's quick shutdown: a graceful one waits out the worker's one-second beat.
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=15)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))] if values else 0.0


def pairs(port, seconds, clients=8):
    latencies, lock, stop = [], threading.Lock(), time.monotonic() + seconds

    def client(number):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        mine, n = [], 0
        while time.monotonic() < stop:
            started = time.monotonic()
            connection.request("GET", "/cgi/version.pl?version&prg=Zarkovex")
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
    return len(latencies) / seconds, percentile(latencies, 50) * 1000, percentile(latencies, 99) * 1000


def wrk(url, seconds, connections):
    """(requests a second, p99 in ms) from wrk --latency."""
    out = subprocess.run(["wrk", "-t1", f"-c{connections}", f"-d{seconds}s", "--latency", url],
                         capture_output=True, text=True, timeout=seconds + 60).stdout
    rate = float(re.search(r"Requests/sec:\s*([\d.]+)", out).group(1))
    value, unit = re.search(r"99%\s+([\d.]+)(us|ms|s)", out).groups()
    scale = {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
    if "Non-2xx" in out or "Socket errors" in out:
        print(f"bench: wrk saw errors: {out}", file=sys.stderr)
    return rate, float(value) * scale


ROUNDS = 3


def p99_rounds(what, urls, seconds, connections):
    """The median over ROUNDS of wrk's p99 for each url, the urls taking turns; a warm-up
    second first."""
    for url in urls:
        wrk(url, 1, connections)
    rounds = [[] for _ in urls]
    for _ in range(ROUNDS):
        for url, mine in zip(urls, rounds):
            mine.append(wrk(url, seconds, connections)[1])
    for url, mine in zip(urls, rounds):
        print(f"bench: {what} {url.split('?', 1)[-1]}: p99 ms {' '.join(f'{v:.1f}' for v in mine)}"
              f" (load {os.getloadavg()[0]:.1f})", file=sys.stderr)
    return [sorted(mine)[len(mine) // 2] for mine in rounds]


def fill(db, rows):
    """`rows` results straight into the database, as many players' submissions would leave."""
    from store import open_store
    board = open_store(db)
    with board.transaction(write=True):
        if db.startswith("postgresql://"):
            board.run("INSERT INTO results (name, score, add_info, time) SELECT 'P' || i, "
                      "mod(i * 7919, 1000003), '', 0 FROM generate_series(1, ?) AS i", (rows,))
        else:
            board.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "INSERT INTO results (name, score, add_info, time) "
                      "SELECT 'P' || i, (i * 7919) % 1000003, '', 0 FROM n", (rows,))
    if db.startswith("postgresql://"):
        with board.transaction(write=True):
            board.run("ANALYZE results")
    board.close()


def slow_clients(port, count, stop):
    sockets = []
    for _ in range(count):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1\r\n")
        sockets.append(s)

    def drip():
        while not stop.wait(2.0):
            for s in sockets:
                try:
                    s.sendall(b"X")
                except OSError:
                    pass
    threading.Thread(target=drip, daemon=True).start()
    return sockets


def verify_cost(args, work):
    """CPU seconds of the runner per minute of recorded play, for one replay."""
    sys.path.insert(0, HERE)
    from verifier import judge
    trace = os.path.join(work, "probe.trace")
    subprocess.run([args.game, "--replay", args.replay, "--trace", trace], cwd=args.run_dir,
                   check=True, capture_output=True)
    end = [json.loads(line) for line in open(trace) if '"event":"end"' in line][-1]
    text = open(args.replay).read().replace("zvezdolom-replay 1\n",
                                            f"zvezdolom-replay 1\nrules {end['rules']}\n", 1)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    verdict, _ = judge(args.game, args.run_dir, end["score"], text.encode(), work)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if verdict != "verified":
        print(f"bench: the verification said {verdict}", file=sys.stderr)
    return cpu / (end["tick"] / TICKS_PER_MINUTE), end["tick"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game")
    parser.add_argument("--run-dir")
    parser.add_argument("--replay")
    parser.add_argument("--seconds", type=int, default=3)
    args = parser.parse_args()
    for name in [n for n in os.environ if n.lower().endswith("_proxy")]:
        del os.environ[name]
    seconds = args.seconds
    # Latency figures mean little on a machine busy with other work: say how busy it was.
    print(f"bench: load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores",
          file=sys.stderr)
    if args.game:
        args.game, args.run_dir, args.replay = map(os.path.abspath,
                                                   (args.game, args.run_dir, args.replay))
    with tempfile.TemporaryDirectory(prefix="zv-bench-") as work, Cluster() as cluster:
        secret = os.path.join(work, "key")
        databases = {"sqlite": os.path.join(work, "scores.sqlite"),
                     "postgres": cluster.new_database("bench")}
        for engine, db in databases.items():
            service = Service(db, secret)
            try:
                rate, p50, p99 = pairs(service.port, seconds)
            finally:
                service.stop()
            print(f"leaderboard_pairs_per_s_{engine}: {rate:.0f}")
            print(f"leaderboard_pairs_p50_ms_{engine}: {p50:.1f}")
            print(f"leaderboard_pairs_p99_ms_{engine}: {p99:.1f}", flush=True)

        db = databases["postgres"]
        page = "/cgi/version.pl?prg=Zarkovex&show&type=0"
        rates = {}
        for workers in (1, 2, 1, 2):
            service = Service(db, secret, "--workers", str(workers))
            try:
                wrk(f"http://127.0.0.1:{service.port}{page}", 1, 16)  # warm up
                rate, _ = wrk(f"http://127.0.0.1:{service.port}{page}", seconds, 16)
            finally:
                service.stop()
            rates[workers] = max(rates.get(workers, 0), rate)
        print(f"leaderboard_page_per_s_1web_postgres: {rates[1]:.0f}")
        print(f"leaderboard_page_per_s_2web_postgres: {rates[2]:.0f}")
        print(f"leaderboard_scale_2web_vs_1web_postgres: {rates[2] / rates[1]:.2f}", flush=True)

        for engine, db in databases.items():
            fill(db, 200_000)
            service = Service(db, secret)
            try:
                p99, = p99_rounds(engine, [f"http://127.0.0.1:{service.port}{page}"], seconds, 4)
            finally:
                service.stop()
            suffix = "" if engine == "sqlite" else "_postgres"
            print(f"leaderboard_table_p99_ms_200k{suffix}: {p99:.1f}", flush=True)

        # A rank far down the table counts the rows ahead of it.
        check = "/cgi/version.pl?version&prg=Zarkovex"
        service = Service(databases["sqlite"], secret)
        ranks = None
        try:
            ranks = subprocess.Popen(
                ["wrk", "-t1", "-c1", f"-d{(ROUNDS + 1) * seconds + 10}s",
                 f"http://127.0.0.1:{service.port}{page}&name=P1"], stdout=subprocess.DEVNULL)
            p99, = p99_rounds("beside rank lookups", [f"http://127.0.0.1:{service.port}{check}"],
                              seconds, 4)
        finally:
            if ranks:
                ranks.terminate()
                ranks.wait()
            service.stop()
        print(f"leaderboard_p99_ms_beside_rank_lookups_200k: {p99:.1f}", flush=True)

        # Side by side: one service with 300 dripping clients, one without. The drippers' time
        # limit outlasts the rounds.
        alone = Service(databases["sqlite"], secret)
        service = Service(databases["sqlite"], secret, "--request-seconds", "60")
        stop = threading.Event()
        sockets = []
        try:
            sockets = slow_clients(service.port, 300, stop)
            floor, p99 = p99_rounds("slow clients", [f"http://127.0.0.1:{alone.port}{check}",
                                                     f"http://127.0.0.1:{service.port}{check}"],
                                    seconds, 4)
        finally:
            stop.set()
            for s in sockets:
                s.close()
            service.stop()
            alone.stop()
        print(f"leaderboard_p99_ms_version_alone: {floor:.1f}")
        print(f"leaderboard_p99_ms_with_300_slow_clients: {p99:.1f}", flush=True)

        if args.game:
            cost, ticks = verify_cost(args, work)
            print(f"verify_seconds_per_minute_of_play: {cost:.3f}")
            print(f"bench: verified a replay of {ticks} ticks", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
