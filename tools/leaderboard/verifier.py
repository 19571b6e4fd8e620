#!/usr/bin/env python3
"""Judges uploaded replays: plays each with the installed game's replay runner, headless, and
marks its result verified only when the runner ends on the claimed score.

Any number of verifiers may run against one database, on any machine: each claims one job at a
time (FOR UPDATE SKIP LOCKED on PostgreSQL, an immediate transaction on SQLite) under a lease
that it moves on while the game runs; a job whose verifier died is taken again when its short
lease runs out.

A replay is hostile input. The game runs with a clean environment in an empty folder of its
own, under limits on CPU (following the replay's length), memory, file size, open files and
processes, in a network namespace of its own (no network at all), with the verifier's home
and credentials hidden behind empty mounts, and as `nobody` when the verifier is root.

  python3 -m leaderboard.verifier --db scores.sqlite --game /usr/local/bin/zvezdolom [--once]
"""

if __name__ == "__main__" and not __package__:
    # Started as a file: run as the package's module, the package found from its own folder.
    import os as _os
    import sys as _sys
    _os.environ["PYTHONPATH"] = _os.path.dirname(_os.path.dirname(_os.path.abspath(__file__)))
    _os.execv(_sys.executable, [_sys.executable, "-m", "leaderboard.verifier", *_sys.argv[1:]])

import argparse
import ctypes
import json
import os
import pwd
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from . import store as storage
from .app import MAX_REPLAY, log
from .verdicts import Verdict

TICKS_PER_SECOND = 120
# The longest game the service ranks: two hours of play. Nobody plays longer in one sitting;
# a replay that says otherwise is refused unplayed.
MAX_TICKS = 2 * 3600 * TICKS_PER_SECOND
# A minute of play takes the runner about 0.2 s of CPU; a replay gets ten times that.
BASE_CPU_SECONDS = 5
CPU_SECONDS_PER_MINUTE = 2.0
MEMORY_BYTES = 2 << 30
FILE_BYTES = 64 << 20
OPEN_FILES = 256
PROCESSES = 64
# A lease this short, moved on every few seconds while a game runs: a dead verifier's job is
# taken again within it.
LEASE_SECONDS = 30

CLONE_NEWNS, CLONE_NEWPID, CLONE_NEWUSER, CLONE_NEWNET = (0x00020000, 0x20000000, 0x10000000,
                                                         0x40000000)
JAIL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "jail.py")
MS_BIND, MS_REC, MS_PRIVATE = 0x1000, 0x4000, 0x40000
PR_SET_DUMPABLE = 4


def read_replay(body):
    """(rules or 0, start level, end tick) of a replay's header lines, or a reason it is no
    replay. The runner reads the whole stream later; this looks only at what decides whether
    it is worth running."""
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        return "not a replay file (binary data)"
    if any((c < " " and c not in "\t\r\n") or c >= "\x7f" for c in text):
        return "not a replay file (binary data)"
    header, rules, level, end = False, 0, 1, None
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if not header:
            if words != ["zvezdolom-replay", "1"]:
                return "not a replay file (no \"zvezdolom-replay 1\" header)"
            header = True
        elif len(words) == 2 and words[1].isdigit() and len(words[1]) <= 12:
            if words[0] == "rules":
                rules = int(words[1])
            elif words[0] == "level":
                level = int(words[1])
            elif words[0] == "end":
                end = int(words[1])
    if not header:
        return "empty replay file"
    if end is None:
        return "no \"end\" line"
    return rules, level, end


def cpu_budget(ticks):
    return int(BASE_CPU_SECONDS + CPU_SECONDS_PER_MINUTE * ticks / (60 * TICKS_PER_SECOND))


def check_replay(body, game_rules):
    """(verdict, reason) for a replay refused unplayed, else None."""
    if len(body) > MAX_REPLAY:
        return Verdict.OVERSIZED, "larger than 1 MiB"
    header = read_replay(body)
    if isinstance(header, str):
        return Verdict.DAMAGED, header
    rules, level, end = header
    # A replay that names no rules was played by the runner under the rules it has, as the
    # game's own reader defines it.
    if rules and game_rules and rules != game_rules:
        return Verdict.OTHER_RULES, f"replay rules {rules}, the service's game has {game_rules}"
    if level != 1:
        return Verdict.WRONG_LEVEL, f"starts at level {level}; the game records from level 1"
    if end > MAX_TICKS:
        return Verdict.TOO_LONG, f"ends at tick {end}, past {MAX_TICKS} (two hours)"
    return None


def sweep(jobs):
    """Removes the job folders of verifiers that died without removing them."""
    for name in os.listdir(jobs):
        match = re.match(r"zv-job-(\d+)-", name)
        if not match:
            continue
        try:
            os.kill(int(match.group(1)), 0)
        except ProcessLookupError:
            shutil.rmtree(os.path.join(jobs, name), ignore_errors=True)
        except OSError:
            pass


class Sandbox:
    """How the game is started: the namespaces this kernel allows and the user it runs as."""

    def __init__(self, hide=(), jobs="/var/tmp"):
        self.jobs = jobs
        self.prefix = f"zv-job-{os.getpid()}-"
        sweep(jobs)
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.root = os.getuid() == 0
        self.user = None
        if self.root:
            nobody = pwd.getpwnam("nobody")
            self.user = (nobody.pw_uid, nobody.pw_gid)
        home = os.path.expanduser("~")
        # /tmp too: a database's Unix socket there would be a way out of the empty network.
        hidden = {home, "/root", "/tmp", "/etc/zvezdolom", "/var/lib/postgresql",
                  "/run/postgresql"}
        if os.environ.get("PGPASSFILE"):
            hidden.add(os.path.dirname(os.path.abspath(os.environ["PGPASSFILE"])))
        hidden.update(hide)
        folders = sorted(os.path.abspath(p) for p in hidden if p and os.path.isdir(p))
        # A folder inside another hidden one is gone with it.
        self.hidden = [p for p in folders if p != "/" and
                       not any(p.startswith(q + "/") for q in folders if q != p)]
        self.flags = self._probe()

    def _probe(self):
        """The namespace flags a child can unshare here; 0 when none (logged)."""
        base = CLONE_NEWNET | CLONE_NEWNS | (0 if self.root else CLONE_NEWUSER)
        for flags in (base | CLONE_NEWPID, base):
            pid = os.fork()
            if pid == 0:
                os._exit(0 if self.libc.unshare(flags) == 0 else 1)
            _, status = os.waitpid(pid, 0)
            if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0:
                return flags
        log("verifier: this kernel gives the game no network namespace; run the verifier as a "
            "user of its own (see the README) so that the game cannot reach what it owns")
        return 0

    def covers(self, path):
        """True when `path` lies in a folder the game is not to see."""
        path = os.path.abspath(path)
        return bool(self.flags) and any(path == p or path.startswith(p + "/")
                                        for p in self.hidden)

    def enter(self, cpu_seconds, binds=()):
        """Runs in the child between fork and exec. `binds`: (folder, place) pairs, folders the
        game needs from inside hidden ones, mounted at their places in its job folder first."""
        os.setsid()
        uid, gid = os.getuid(), os.getgid()
        if self.flags:
            if self.libc.unshare(self.flags) != 0:
                os._exit(125)
            if self.flags & CLONE_NEWUSER:
                for name, text in (("setgroups", "deny"), ("uid_map", f"{uid} {uid} 1"),
                                   ("gid_map", f"{gid} {gid} 1")):
                    with open(f"/proc/self/{name}", "w") as f:
                        f.write(text)
            # Our own copy of the mounts: the hiding below stays inside.
            self.libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None)
            for source, target in binds:
                if self.libc.mount(source.encode(), target.encode(), None, MS_BIND | MS_REC,
                                   None) != 0:
                    os._exit(125)
            for path in self.hidden:
                if self.libc.mount(b"tmpfs", path.encode(), b"tmpfs", 0,
                                   b"size=16k,mode=0755") != 0:
                    os._exit(125)
        for limit, value in ((resource.RLIMIT_CPU, (cpu_seconds, cpu_seconds)),
                             (resource.RLIMIT_AS, (MEMORY_BYTES, MEMORY_BYTES)),
                             (resource.RLIMIT_FSIZE, (FILE_BYTES, FILE_BYTES)),
                             (resource.RLIMIT_NOFILE, (OPEN_FILES, OPEN_FILES)),
                             (resource.RLIMIT_NPROC, (PROCESSES, PROCESSES)),
                             (resource.RLIMIT_CORE, (0, 0))):
            resource.setrlimit(limit, value)
        if self.user and not self.flags & CLONE_NEWPID:
            os.setgroups([])
            os.setgid(self.user[1])
            os.setuid(self.user[0])

    def command(self, program, args, folder):
        """The command line that starts the game: through the jail (copied into the job's
        folder, which the game sees) when the game gets a PID namespace, else as it is."""
        if not self.flags & CLONE_NEWPID:
            return [program, *args]
        jail = os.path.join(folder, "jail.py")
        shutil.copyfile(JAIL, jail)
        os.chmod(jail, 0o644)
        uid, gid = self.user or (-1, -1)
        # The system's Python: one in a home folder would be hidden from the jail.
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        return [python, "-I", jail, str(uid), str(gid), program, *args]


def run_game(game, game_dir, body, cpu_seconds, sandbox, keep_alive=None):
    """Plays `body` with the game's runner in a fresh folder: (exit code, trace text, stderr)."""
    with tempfile.TemporaryDirectory(prefix=sandbox.prefix, dir=sandbox.jobs) as folder:
        os.chmod(folder, 0o755)
        work = os.path.join(folder, "work")
        os.mkdir(work)
        # A game kept under a hidden folder (a checkout in /root, a build in /tmp) is reached
        # through a bind mount in the job folder.
        program, data, binds = game, game_dir, []
        for source, place in ((os.path.dirname(game), "bin"), (game_dir, "data")):
            if sandbox.covers(source):
                if place == "data" and binds and binds[0][0] == source:
                    data = binds[0][1]
                    continue
                target = os.path.join(folder, place)
                os.mkdir(target)
                binds.append((source, target))
                if place == "bin":
                    program = os.path.join(target, os.path.basename(game))
                else:
                    data = target
        for name in ("Data", "Sounds", "fonts.conf"):
            if os.path.exists(os.path.join(game_dir, name)):
                os.symlink(os.path.join(data, name), os.path.join(work, name))
        replay = os.path.join(folder, "run.replay")
        with open(replay, "wb") as f:
            f.write(body)
        os.chmod(replay, 0o644)
        if sandbox.user:
            os.chown(work, *sandbox.user)
        trace = os.path.join(work, "run.trace")
        env = {"PATH": "/usr/bin:/bin", "HOME": work, "LANG": "C.UTF-8", "TMPDIR": work,
               "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}
        with open(os.path.join(folder, "stderr"), "w+b") as errors:
            process = subprocess.Popen(
                sandbox.command(program, ["--replay", replay, "--trace", trace], folder),
                cwd=work, env=env,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors,
                preexec_fn=lambda: sandbox.enter(cpu_seconds, binds), close_fds=True)
            # A game that sleeps instead of computing is bounded by the clock too.
            deadline = time.monotonic() + cpu_seconds * 2 + 10
            while process.poll() is None:
                if time.monotonic() > deadline:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                    break
                if keep_alive:
                    keep_alive()
                try:
                    process.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    pass
            try:
                os.killpg(process.pid, signal.SIGKILL)  # anything it left behind
            except OSError:
                pass
            errors.seek(0)
            stderr = errors.read(4096).decode("utf-8", "replace").strip()
        text = ""
        if os.path.isfile(trace) and not os.path.islink(trace):
            with open(trace, "rb") as f:
                text = f.read(FILE_BYTES).decode("utf-8", "replace")
        return process.returncode, text, stderr


def end_of(trace):
    end = None
    for line in trace.splitlines():
        if '"event":"end"' in line:
            try:
                end = json.loads(line)
            except ValueError:
                return None
    return end if isinstance(end, dict) else None


def game_rules(game, game_dir, sandbox):
    """The installed game's rules version, from a run of an empty replay."""
    code, trace, stderr = run_game(game, game_dir, b"zvezdolom-replay 1\nseed 1\nend 0\n", 30,
                                   sandbox)
    end = end_of(trace)
    if code != 0 or end is None or not isinstance(end.get("rules"), int):
        raise RuntimeError(f"the game does not run here (exit code {code}): {stderr[:200]}")
    return end["rules"]


def judge(game, game_dir, score, body, sandbox, rules, keep_alive=None):
    """(verdict, reason); raises RuntimeError when the game failed in a way that says nothing
    about the replay (a verifier elsewhere may try it)."""
    refused = check_replay(body, rules)
    if refused:
        return refused
    ticks = read_replay(body)[2]
    budget = cpu_budget(ticks)
    code, trace, stderr = run_game(game, game_dir, body, budget, sandbox, keep_alive)
    if code in (-signal.SIGXCPU, -signal.SIGKILL):
        return Verdict.TOO_LONG, f"ran out of its {budget} s of CPU"
    if code == 2:
        return Verdict.DAMAGED, stderr.splitlines()[-1][:200] if stderr else "refused by the runner"
    if code != 0:
        raise RuntimeError(f"the runner failed with exit code {code}: {stderr[:200]}")
    end = end_of(trace)
    if end is None:
        raise RuntimeError("the runner wrote no end of game")
    if rules and end.get("rules") != rules:
        return Verdict.OTHER_RULES, f"the game played rules {end.get('rules')}"
    if end.get("score") != score:
        return Verdict.MISMATCH, f"claimed {score}, the replay scores {end.get('score')}"
    return Verdict.VERIFIED, f"score {score}"


def default_game_dir(game):
    """The run folder of a build (data beside the program), else an installed game's
    share/zvezdolom."""
    here = os.path.dirname(game)
    installed = os.path.join(os.path.dirname(here), "share", "zvezdolom")
    return installed if not os.path.isdir(os.path.join(here, "Data")) and \
        os.path.isdir(installed) else here


def main(argv=None):
    parser = argparse.ArgumentParser(description="Zvezdolom replay verifier")
    parser.add_argument("--db", default="scores.sqlite")
    parser.add_argument("--game", required=True, help="the game's program (its replay runner)")
    parser.add_argument("--game-dir", help="its data folder (default: the program's)")
    parser.add_argument("--lease", type=int, default=LEASE_SECONDS)
    parser.add_argument("--poll", type=float, default=1.0, help="seconds between looks at an "
                        "empty queue")
    parser.add_argument("--hide", action="append", default=[], metavar="FOLDER",
                        help="another folder the game must not see")
    parser.add_argument("--jobs", default="/var/tmp", metavar="FOLDER",
                        help="where each game gets its empty folder (not under a hidden one)")
    parser.add_argument("--once", action="store_true", help="stop when the queue is empty")
    args = parser.parse_args(argv)
    game = os.path.abspath(args.game)
    game_dir = os.path.abspath(args.game_dir or default_game_dir(game))
    name = f"{socket.gethostname()}:{os.getpid()}"
    board = storage.open_store(args.db, pool_size=1)
    board.migrate()
    stopping = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())
    # Not dumpable: a game of the same user cannot read this process's memory, environment or
    # open files through /proc.
    ctypes.CDLL(None).prctl(PR_SET_DUMPABLE, 0, 0, 0, 0)
    # A SQLite table's folder is the game's to see no more than the verifier's home.
    hide = args.hide + ([] if storage.is_postgres(args.db) else
                        [os.path.dirname(os.path.abspath(args.db))])
    sandbox = Sandbox(hide, args.jobs)
    try:
        rules = game_rules(game, game_dir, sandbox)
    except RuntimeError as error:
        log(f"verifier: {error}")
        return 1
    log(f"verifier {name} on {args.game} (rules {rules})")
    unavailable = 0
    while not stopping.is_set():
        try:
            job = board.claim(name, args.lease, storage.now())
            unavailable = 0
        except board.Unavailable as error:
            # The database away for longer than the store waits: keep trying, say so now
            # and then.
            if unavailable % 30 == 0:
                log(f"verifier: cannot claim a job: {error!r}")
            unavailable += 1
            stopping.wait(args.poll)
            continue
        if job is None:
            if args.once:
                break
            stopping.wait(args.poll)
            continue
        result_id, score, body = job
        ticker = [time.monotonic()]

        def keep_alive():
            if time.monotonic() - ticker[0] > args.lease / 3:
                ticker[0] = time.monotonic()
                try:
                    board.extend(result_id, name, storage.now() + args.lease)
                except board.Unavailable:
                    pass
        started = time.monotonic()
        try:
            verdict, why = judge(game, game_dir, score, body, sandbox, rules, keep_alive)
        except RuntimeError as error:
            # Left to its lease: another try, elsewhere, until it counts as failed.
            log(f"verifier: result {result_id}: {error}")
            continue
        except OSError as error:
            # No room for the job's folder (a full disk): the job waits for its lease, the
            # verifier for the disk.
            log(f"verifier: result {result_id}: cannot run the game: {error}")
            stopping.wait(5)
            continue
        spent = time.monotonic() - started
        try:
            board.finish(result_id, name, verdict, why, spent)
        except board.Unavailable as error:
            log(f"verifier: result {result_id}: not recorded ({error!r}); it will be judged again")
            continue
        log(f"verifier: result {result_id}: {verdict} ({why})")
    if stopping.is_set():
        board.release(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
