#!/usr/bin/env python3
"""The Zvezdolom world table service: app.App served by gunicorn's gevent workers.

GET  /cgi/version.pl?version&prg=Zarkovex          -> "OK|Zarkovex|1.0|<time>|<token>|"
GET  /cgi/version.pl?hs&prg=Zarkovex&inf=<code>    -> "OK" when the result was stored
POST /cgi/version.pl?replay&prg=Zarkovex&p=<token> -> "OK" when the run's replay was queued
GET  /cgi/version.pl?prg=Zarkovex&show&type=0      -> the world table as an HTML page
     (&page=N for another page, &name=NAME for a player's place)

A token is good for one result and for an hour. The result message travels through the game's
5-bit text codec; names and texts are Windows-1251. --db takes a SQLite file or a
postgresql:// URL; --verify GAME starts a verifier beside the service.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from codec import decode_line, encode_text, parse_message  # noqa: E402,F401  (tests use them)

# A request has this long from its first byte to its last reply byte.
REQUEST_SECONDS = 10
MAX_CONNECTIONS = 1000


def default_secret(db):
    from store import is_postgres
    return "leaderboard.secret" if is_postgres(db) else db + ".secret"


def serve(args):
    from gunicorn.app.base import BaseApplication

    import store as storage
    from app import App, load_secret, log

    # Migrations run once here, before any worker opens its own connection.
    board = storage.open_store(args.db)
    board.migrate()
    board.close()
    key = load_secret(args.secret or default_secret(args.db))
    verifier = []

    def when_ready(server):
        host, port = server.LISTENERS[0].sock.getsockname()[:2]
        print(f"leaderboard: serving http://{host}:{port}/ (database {display(args.db)})",
              flush=True)
        if args.verify:
            verifier.append(subprocess.Popen(
                [sys.executable, os.path.join(HERE, "verifier.py"), "--db", args.db,
                 "--game", args.verify] + (["--game-dir", args.game_dir] if args.game_dir else [])))

    def on_exit(server):
        for process in verifier:
            process.terminate()
            process.wait(timeout=10)

    class Service(BaseApplication):
        def load_config(self):
            settings = {
                "bind": [f"{args.host}:{args.port}"],
                "workers": args.workers,
                "worker_class": "timed_worker.TimedWorker",
                "worker_connections": args.max_connections,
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
                "raw_env": [f"ZV_REQUEST_SECONDS={args.request_seconds}"],
            }
            for name, value in settings.items():
                self.cfg.set(name, value)

        def load(self):
            # In each worker, after the fork: its own connection. psycopg waits through gevent;
            # sqlite3 would hold up the worker's event loop, so its calls go to a thread.
            from timed_worker import InThread
            board = storage.open_store(args.db)
            return App(board if storage.is_postgres(args.db) else InThread(board), key)

    log(f"database {display(args.db)}, {args.workers} web process(es)")
    Service().run()
    return 0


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
    parser.add_argument("--verify", metavar="GAME", help="start a verifier running this game")
    parser.add_argument("--game-dir", help="the verifier's game data folder")
    args = parser.parse_args(argv)
    if not 1 <= args.workers <= 64 or not 1 <= args.max_connections <= 100000:
        parser.error("--workers 1..64, --max-connections 1..100000")
    try:
        import gevent  # noqa: F401
        import gunicorn  # noqa: F401
    except ImportError:
        # Debian's packages install for Debian's Python; another python3 on PATH lacks them.
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
            os.execv(system, [system, os.path.abspath(__file__)] + (argv or sys.argv[1:]))
        parser.exit(2, "leaderboard: gunicorn and gevent are missing: "
                       "apt-get install gunicorn python3-gevent python3-psycopg\n")
    return serve(args)


if __name__ == "__main__":
    sys.exit(main())
