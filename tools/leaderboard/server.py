#!/usr/bin/env python3
"""The Zvezdolom world table service: app.App served by gunicorn's gevent workers.

GET  /cgi/version.pl?version&prg=Zarkovex          -> "OK|Zarkovex|1.0|<time>|<token>|"
GET  /cgi/version.pl?hs&prg=Zarkovex&inf=<code>    -> "OK" when the result was stored
POST /cgi/version.pl?replay&prg=Zarkovex&p=<token> -> "OK" when the run's replay was queued
GET  /cgi/version.pl?prg=Zarkovex&show&type=0      -> the world table as an HTML page
     (&page=N, &name=NAME for a player's place, &table=today|week|players, &lang=en|ru)
GET  /cgi/version.pl?prg=Zarkovex&top&type=0       -> the best ten for the game's own table
     (&table=today|week for a period)
GET  /cgi/version.pl?prg=Zarkovex&watch=ID          -> a ranked result's replay file
GET  /look/...                                     -> the page's pictures (--art DIR) and fonts
GET  /health, /metrics                             -> "ok", Prometheus text
GET  /play/...                                     -> the web edition (--web DIR)

A token is good for one result and for an hour. The result message travels through the game's
5-bit text codec; names and texts are Windows-1251. --db takes a SQLite file or a
postgresql:// URL; --verify GAME starts a verifier beside the service (and starts it again
when it dies). Run as `python3 -m leaderboard.server` from the folder above this package.
"""

if __name__ == "__main__" and not __package__:
    # Started as a file: run as the package's module, the package found from its own folder.
    import os as _os
    import sys as _sys
    _os.environ["PYTHONPATH"] = _os.path.dirname(_os.path.dirname(_os.path.abspath(__file__)))
    _os.execv(_sys.executable, [_sys.executable, "-m", "leaderboard.server", *_sys.argv[1:]])

import argparse
import os
import subprocess
import sys
import threading
import time

# The folder holding this package: a child Python finds it from there.
PARENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# A request has this long from its first byte to its last reply byte.
REQUEST_SECONDS = 10
MAX_CONNECTIONS = 1000


def default_secret(db):
    from .store import is_postgres
    return "leaderboard.secret" if is_postgres(db) else db + ".secret"


def serve(args):
    from gunicorn.app.base import BaseApplication

    from . import store as storage
    from .app import App, load_secret, log

    # Migrations run once here, before any worker opens its own connection.
    board = storage.open_store(args.db)
    board.migrate()
    board.close()
    key = load_secret(args.secret or default_secret(args.db))
    web = None
    if args.web:
        from .webfiles import WebFolder
        web = WebFolder(args.web)
    # The fonts are cut down once here, before the web processes start (they share them).
    from .look import Look
    look = Look(args.art, log=log)
    keeper = []

    def when_ready(server):
        host, port = server.LISTENERS[0].sock.getsockname()[:2]
        print(f"leaderboard: serving http://{host}:{port}/ (database {display(args.db)})",
              flush=True)
        if args.verify:
            command = [sys.executable, "-m", "leaderboard.verifier", "--db", args.db,
                       "--game", args.verify] + (["--game-dir", args.game_dir] if args.game_dir else [])
            keeper.append(Keeper(command, log))

    def on_exit(server):
        for one in keeper:
            one.stop()

    class Service(BaseApplication):
        def load_config(self):
            settings = {
                "bind": [f"{args.host}:{args.port}"],
                "workers": args.workers,
                "worker_class": "leaderboard.timed_worker.TimedWorker",
                # The worker refuses connections over --max-connections itself, at once.
                "worker_connections": args.max_connections + 1000,
                "backlog": 2048,
                # An idle kept-alive connection waits this long for its next request.
                "keepalive": 2,
                "timeout": 30,
                "graceful_timeout": 3,
                "limit_request_line": 8190,
                "limit_request_fields": 32,
                "limit_request_field_size": 4096,
                "accesslog": None,
                "errorlog": "-",
                "loglevel": "warning",
                "proc_name": "zvezdolom-leaderboard",
                "when_ready": when_ready,
                "on_exit": on_exit,
                "raw_env": [f"ZV_REQUEST_SECONDS={args.request_seconds}",
                            f"ZV_MAX_CONNECTIONS={args.max_connections}"],
            }
            for name, value in settings.items():
                self.cfg.set(name, value)

        def load(self):
            # In each worker, after the fork: its own connection. psycopg waits through gevent;
            # sqlite3 would hold up the worker's event loop, so its calls go to a thread.
            from .timed_worker import InThread
            board = storage.open_store(args.db, args.pool)
            return App(board if storage.is_postgres(args.db) else InThread(board), key,
                       rate_per_minute=args.rate_limit, trusted_proxies=args.trusted_proxy,
                       access_log=not args.no_access_log, web=web, look=look)

    log(f"database {display(args.db)}, {args.workers} web process(es)"
        + (f", the web edition from {web.root} at /play/" if web else ""))
    Service().run()
    return 0


class Keeper:
    """The local mode's verifier: started again when it dies, with why in the log."""

    def __init__(self, command, log):
        self.command, self.log = command, log
        self.stopping = threading.Event()
        self.process = None
        threading.Thread(target=self.keep, daemon=True).start()

    def keep(self):
        env = dict(os.environ, PYTHONPATH=PARENT)
        while not self.stopping.is_set():
            started = time.monotonic()
            self.process = subprocess.Popen(self.command, env=env)
            code = self.process.wait()
            if self.stopping.is_set():
                return
            why = f"killed by signal {-code}" if code < 0 else f"exit code {code}"
            self.log(f"the verifier stopped ({why}); starting it again")
            # One that dies at once is not started in a tight loop.
            self.stopping.wait(max(0.0, 2.0 - (time.monotonic() - started)))

    def stop(self):
        self.stopping.set()
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def display(db):
    """The database as logs may show it: a URL without its password."""
    if "@" in db and "://" in db:
        scheme, rest = db.split("://", 1)
        user = rest.split("@", 1)[0].split(":", 1)[0]
        return f"{scheme}://{user}@{rest.split('@', 1)[1]}"
    return db


def main(argv=None):
    parser = argparse.ArgumentParser(description="Zvezdolom world table service")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--db", default="scores.sqlite",
                        help="a SQLite file, or postgresql://user@host:port/name")
    parser.add_argument("--secret", help="the token key file (default: beside the SQLite file, "
                        "or ./leaderboard.secret for PostgreSQL)")
    parser.add_argument("--workers", type=int, default=1, help="web processes")
    parser.add_argument("--max-connections", type=int, default=MAX_CONNECTIONS,
                        help="open connections a web process holds at once")
    parser.add_argument("--request-seconds", type=float, default=REQUEST_SECONDS)
    parser.add_argument("--pool", type=int, default=4,
                        help="PostgreSQL connections a web process keeps (1..32)")
    parser.add_argument("--rate-limit", type=int, default=120, metavar="N",
                        help="version checks, results and uploads a minute per client address "
                        "and web process (0: no limit)")
    parser.add_argument("--trusted-proxy", action="append", default=[], metavar="ADDRESS",
                        help="a proxy whose X-Forwarded-For names the client")
    parser.add_argument("--no-access-log", action="store_true")
    parser.add_argument("--verify", metavar="GAME", help="start a verifier running this game")
    parser.add_argument("--game-dir", help="the verifier's game data folder")
    parser.add_argument("--art", metavar="DIR", help="the page's pictures (artgen --table; the "
                        "build writes build/<tree>/table, the installation share/zvezdolom/table)")
    parser.add_argument("--web", metavar="DIR", help="serve the web edition in DIR "
                        "(bash scripts/web writes build/web/) at /play/")
    args = parser.parse_args(argv)
    if (not 1 <= args.workers <= 64 or not 1 <= args.max_connections <= 100000
            or not 1 <= args.pool <= 32 or args.rate_limit < 0):
        parser.error("--workers 1..64, --max-connections 1..100000, --pool 1..32, "
                     "--rate-limit 0 or more")
    try:
        import gevent  # noqa: F401
        import gunicorn  # noqa: F401
    except ImportError:
        # Debian's packages install for Debian's Python; another python3 on PATH lacks them.
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
            os.environ["PYTHONPATH"] = PARENT
            os.execv(system, [system, "-m", "leaderboard.server"] + (argv or sys.argv[1:]))
        parser.exit(2, "leaderboard: gunicorn and gevent are missing: "
                       "apt-get install gunicorn python3-gevent python3-psycopg\n")
    return serve(args)


if __name__ == "__main__":
    sys.exit(main())
