#!/usr/bin/env python3
"""The world table's admin command: moderation, a player's results deleted on request, backups
and the queue's health. Works on a running service (every change is one transaction, and the
public table follows it at once).

  python3 -m leaderboard.admin --db DB list [--verdict V] [--name NAME] [--limit N]
  python3 -m leaderboard.admin --db DB hide ID | unhide ID | reverify ID
  python3 -m leaderboard.admin --db DB ban NAME | unban NAME | banned
  python3 -m leaderboard.admin --db DB delete-player NAME
  python3 -m leaderboard.admin --db DB backup FILE | restore FILE
  python3 -m leaderboard.admin --db DB queue | rebuild-ranks
"""

if __name__ == "__main__" and not __package__:
    # Started as a file: run as the package's module, the package found from its own folder.
    import os as _os
    import sys as _sys
    _os.environ["PYTHONPATH"] = _os.path.dirname(_os.path.dirname(_os.path.abspath(__file__)))
    _os.execv(_sys.executable, [_sys.executable, "-m", "leaderboard.admin", *_sys.argv[1:]])

import argparse
import glob
import os
import shutil
import sqlite3
import subprocess
import sys
import time

from . import store as storage
from .verdicts import Verdict


def pg_program(name):
    """pg_dump or pg_restore: the newest installed, for a server of any older version."""
    found = sorted(glob.glob(f"/usr/lib/postgresql/*/bin/{name}"))
    return found[-1] if found else shutil.which(name) or name


def backup(db, path):
    if storage.is_postgres(db):
        subprocess.run([pg_program("pg_dump"), "--format=custom", "--no-owner", "--file", path,
                        "--dbname", db], check=True)
    else:
        board = storage.SqliteStore(db)
        try:
            board.backup(path)
        finally:
            board.close()


def restore(db, path):
    """The database made what the backup holds. SQLite: copied in page by page under one lock,
    so a running service sees the old table or the new one."""
    if storage.is_postgres(db):
        subprocess.run([pg_program("pg_restore"), "--clean", "--if-exists", "--no-owner",
                        "--single-transaction", "--dbname", db, path], check=True)
        return
    source = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    target = sqlite3.connect(db)
    try:
        source.backup(target)
    finally:
        source.close()
        target.close()


def show(rows):
    for result_id, name, score, when, verdict, hidden, public, reason in rows:
        flags = "public" if public else ("hidden" if hidden == 1 else
                                         "banned" if hidden == 2 else "-")
        stamp = time.strftime("%Y-%m-%d %H:%M", time.gmtime(when))
        print(f"{result_id}\t{stamp}\t{score}\t{verdict}\t{flags}\t{name!r}"
              + (f"\t{reason}" if reason else ""))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Zvezdolom world table administration")
    parser.add_argument("--db", required=True, help="a SQLite file or a postgresql:// URL")
    commands = parser.add_subparsers(dest="command", required=True)
    listing = commands.add_parser("list", help="results, newest first")
    listing.add_argument("--verdict", choices=[v.value for v in Verdict])
    listing.add_argument("--name")
    listing.add_argument("--limit", type=int, default=50)
    for name in ("hide", "unhide", "reverify"):
        commands.add_parser(name).add_argument("id", type=int)
    for name in ("ban", "unban", "delete-player"):
        commands.add_parser(name).add_argument("name")
    for name in ("backup", "restore"):
        commands.add_parser(name).add_argument("file")
    for name in ("banned", "queue", "rebuild-ranks"):
        commands.add_parser(name)
    args = parser.parse_args(argv)

    if args.command == "backup":
        backup(args.db, args.file)
        print(f"backed up to {args.file}")
        return 0
    if args.command == "restore":
        if not os.path.isfile(args.file):
            parser.error(f"{args.file}: no such file")
        restore(args.db, args.file)
        board = storage.open_store(args.db, pool_size=1)
        board.migrate()
        board.close()
        print(f"restored from {args.file}")
        return 0

    board = storage.open_store(args.db, pool_size=1)
    try:
        board.migrate()
        now = int(time.time())
        if args.command == "list":
            show(board.listing(args.verdict, args.name, args.limit))
            return 0
        if args.command == "banned":
            for name, since in board.banned():
                print(f"{name!r}\tsince {time.strftime('%Y-%m-%d %H:%M', time.gmtime(since))}")
            return 0
        if args.command == "queue":
            health = board.health(now)
            print(f"waiting {health['queue']} (running {health['running']}), oldest "
                  f"{health['oldest_seconds']} s; judged {health['verified_jobs']} in "
                  f"{health['verify_seconds']:.1f} s")
            for verdict, count in sorted(health["verdicts"].items()):
                print(f"{verdict}\t{count}")
            return 0
        if args.command == "rebuild-ranks":
            board.rebuild_ranks()
            print("ranks rebuilt")
            return 0
        done = {
            "hide": lambda: board.set_hidden(args.id, True),
            "unhide": lambda: board.set_hidden(args.id, False),
            "reverify": lambda: board.reverify(args.id),
            "ban": lambda: board.ban(args.name, now),
            "unban": lambda: board.ban(args.name, now, banned=False),
            "delete-player": lambda: board.delete_player(args.name),
        }[args.command]()
        if args.command == "delete-player":
            print(f"deleted {done} result(s) of {args.name!r}")
            return 0
        if not done:
            print(f"{args.command}: nothing to do (no such result, no replay or no such ban)",
                  file=sys.stderr)
            return 1
        print(f"{args.command}: done")
        return 0
    finally:
        board.close()


if __name__ == "__main__":
    sys.exit(main())
