#!/usr/bin/env python3
"""Judges uploaded replays: plays each with the installed game's replay runner, headless, and
marks its result verified only when the runner ends on the claimed score.

Any number of verifiers may run against one database, on any machine: each claims one job at a
time (FOR UPDATE SKIP LOCKED on PostgreSQL, an immediate transaction on SQLite) under a lease; a
job whose verifier died is taken again when the lease runs out.

  verifier.py --db scores.sqlite --game /usr/games/zvezdolom [--once]
"""

import argparse
import json
import os
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import store as storage  # noqa: E402
from app import MAX_REPLAY, log  # noqa: E402

# A minute of play takes the runner well under a second; this bounds a replay built to run
# for ever (and the lease outlasts it).
RUN_SECONDS = 120
LEASE_SECONDS = 300


def replay_rules(body):
    """The rules version a replay file states (None when it states none), or 'damaged'."""
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        return "damaged"
    if any(c < " " and c not in "\t\r\n" for c in text):
        return "damaged"
    header = False
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if not header:
            if words[0] != "zvezdolom-replay":
                return "damaged"
            header = True
            continue
        if words[0] == "rules" and len(words) == 2 and words[1].isdigit():
            return int(words[1])
        return None
    return "damaged"


def limit_child():
    # The runner gets its CPU time and memory bounded, and its own process group.
    os.setsid()
    resource.setrlimit(resource.RLIMIT_CPU, (RUN_SECONDS, RUN_SECONDS + 5))
    resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))


# The installed game's rules version, learnt from its first finished run: replays of other
# rules are then judged without a run.
known_rules = {}


def judge(game, game_dir, score, body, scratch):
    """The verdict on one replay: verified, mismatch, damaged, oversized, other-rules."""
    if len(body) > MAX_REPLAY:
        return "oversized", "larger than 1 MiB"
    rules = replay_rules(body)
    if rules == "damaged":
        return "damaged", "not a replay file"
    if rules is None:
        return "other-rules", "the replay names no rules version"
    if known_rules.get(game, rules) != rules:
        return "other-rules", f"replay rules {rules}, game rules {known_rules[game]}"
    replay = os.path.join(scratch, "run.replay")
    trace = os.path.join(scratch, "run.trace")
    with open(replay, "wb") as f:
        f.write(body)
    if os.path.exists(trace):
        os.remove(trace)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        done = subprocess.run([game, "--replay", replay, "--trace", trace], cwd=game_dir,
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=RUN_SECONDS + 10,
                              preexec_fn=limit_child)
    except subprocess.TimeoutExpired:
        return "damaged", "the runner did not finish in time"
    if done.returncode == 2:
        return "damaged", done.stderr.decode("utf-8", "replace").strip()[:200]
    if done.returncode != 0:
        raise RuntimeError(f"the runner failed with exit code {done.returncode}: "
                           + done.stderr.decode("utf-8", "replace").strip()[:200])
    end = None
    with open(trace, encoding="utf-8") as f:
        for line in f:
            if '"event":"end"' in line:
                end = json.loads(line)
    if end is None:
        raise RuntimeError("the runner wrote no end of game")
    known_rules[game] = end.get("rules")
    if end.get("rules") != rules:
        return "other-rules", f"replay rules {rules}, game rules {end.get('rules')}"
    if end.get("score") != score:
        return "mismatch", f"claimed {score}, the replay scores {end.get('score')}"
    return "verified", f"score {score}"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Zvezdolom replay verifier")
    parser.add_argument("--db", default="scores.sqlite")
    parser.add_argument("--game", required=True, help="the game's program (its replay runner)")
    parser.add_argument("--game-dir", help="the folder to run it in (default: the program's)")
    parser.add_argument("--lease", type=int, default=LEASE_SECONDS)
    parser.add_argument("--poll", type=float, default=1.0, help="seconds between looks at an "
                        "empty queue")
    parser.add_argument("--once", action="store_true", help="stop when the queue is empty")
    args = parser.parse_args(argv)
    game = os.path.abspath(args.game)
    game_dir = args.game_dir or os.path.dirname(game)
    name = f"{socket.gethostname()}:{os.getpid()}"
    board = storage.open_store(args.db)
    board.migrate()
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    log(f"verifier {name} on {args.game}")
    with tempfile.TemporaryDirectory(prefix="zv-verify-") as scratch:
        while not stopping:
            try:
                job = board.claim(name, args.lease, storage.now())
            except Exception as error:  # the database away for a moment: try again later
                log(f"verifier: cannot claim a job: {error!r}")
                time.sleep(args.poll)
                continue
            if job is None:
                if args.once:
                    break
                time.sleep(args.poll)
                continue
            result_id, score, body = job
            try:
                verdict, why = judge(game, game_dir, score, body, scratch)
            except Exception as error:
                # Left to its lease: another try, elsewhere, until it counts as failed.
                log(f"verifier: result {result_id}: {error}")
                continue
            board.finish(result_id, name, verdict)
            log(f"verifier: result {result_id}: {verdict} ({why})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
