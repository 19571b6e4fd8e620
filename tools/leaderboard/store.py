"""Where the world table lives: one small interface over SQLite (a file, the default) and
PostgreSQL (a postgresql:// URL). Both run the same SQL, migrations from migrations/*.sql
applied at start.
"""

import os
import re
import sqlite3
import threading
import time

MIGRATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "migrations")
# How often a job may be claimed before it counts as one that kills its verifier.
MAX_TRIES = 3
OPEN_STATES = ("queued", "running")


def is_postgres(url):
    return url.startswith(("postgresql://", "postgres://"))


def open_store(url):
    return PostgresStore(url) if is_postgres(url) else SqliteStore(url)


def migrations():
    found = []
    for name in sorted(os.listdir(MIGRATIONS)):
        match = re.match(r"(\d+)_.*\.sql$", name)
        if match:
            with open(os.path.join(MIGRATIONS, name), encoding="utf-8") as f:
                found.append((int(match.group(1)), f.read()))
    return found


def statements(script):
    lines = [line for line in script.splitlines() if not line.lstrip().startswith("--")]
    return [s.strip() for s in "\n".join(lines).split(";") if s.strip()]


class Store:
    """The operations of the service and the verifiers. SQL is written with "?" parameters."""

    DIALECT = {}
    IntegrityError = Exception

    def __init__(self):
        # One connection a process, one statement group at a time: the web tier scales by
        # processes, not by connections.
        self.lock = threading.Lock()

    # Engine hooks: run(sql, args) -> cursor inside transaction(); transaction(write) is a
    # context manager that commits or rolls back.

    def migrate(self):
        with self.transaction(write=True, migrating=True):
            self.run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)")
            done = {row[0] for row in self.run("SELECT version FROM schema_migrations").fetchall()}
            for version, script in migrations():
                if version in done:
                    continue
                for statement in statements(script.format(**self.DIALECT)):
                    self.run(statement)
                self.run("INSERT INTO schema_migrations (version) VALUES (?)", (version,))

    def add_result(self, name, score, add, token, now):
        """False when the token was spent already."""
        try:
            with self.transaction(write=True):
                self.run("INSERT INTO results (name, score, add_info, time, token) "
                         "VALUES (?, ?, ?, ?, ?)", (name, score, add, now, token))
            return True
        except self.IntegrityError:
            return False

    def attach_replay(self, token, body, now, verdict=None):
        """The replay of the result sent with `token`: 'queued', or the verdict given when
        there is one (an oversized upload), 'unknown' without such a result, 'already' when it
        has one."""
        with self.transaction(write=True):
            row = self.run("SELECT id, verdict FROM results WHERE token = ?", (token,)).fetchone()
            if row is None:
                return "unknown"
            if row[1] != "none":
                return "already"
            state = verdict or "queued"
            self.run("UPDATE results SET verdict = ? WHERE id = ?", (state, row[0]))
            if verdict is None:
                self.run("INSERT INTO replays (result_id, body, created) VALUES (?, ?, ?)",
                         (row[0], body, now))
            return state

    def page(self, offset, limit):
        with self.transaction():
            return self.run("SELECT name, score, add_info, time, verdict FROM results "
                            "ORDER BY score DESC, id ASC LIMIT ? OFFSET ?",
                            (limit, offset)).fetchall()

    def count(self):
        with self.transaction():
            return self.run("SELECT COUNT(*) FROM results").fetchone()[0]

    def rank(self, name):
        """(place, score) of the best result under `name`, or None."""
        with self.transaction():
            best = self.run("SELECT score, id FROM results WHERE name = ? "
                            "ORDER BY score DESC, id ASC LIMIT 1", (name,)).fetchone()
            if best is None:
                return None
            ahead = self.run("SELECT COUNT(*) FROM results WHERE score > ? OR (score = ? AND id < ?)",
                             (best[0], best[0], best[1])).fetchone()[0]
            return ahead + 1, best[0]

    def verdict_of(self, token):
        with self.transaction():
            row = self.run("SELECT verdict FROM results WHERE token = ?", (token,)).fetchone()
            return row and row[0]

    def claim(self, worker, lease_seconds, now):
        """The next job: (result_id, claimed score, replay bytes), or None. A job whose lease
        ran out is taken again; one claimed MAX_TRIES times is given up as 'failed'."""
        while True:
            with self.transaction(write=True):
                row = self.run(
                    "SELECT result_id, tries FROM replays WHERE state = 'queued' "
                    "OR (state = 'running' AND lease_until < ?) ORDER BY result_id LIMIT 1"
                    + self.SKIP_LOCKED, (now,)).fetchone()
                if row is None:
                    return None
                job, tries = row
                if tries >= MAX_TRIES:
                    self._judge(job, "failed")
                    continue
                self.run("UPDATE replays SET state = 'running', worker = ?, lease_until = ?, "
                         "tries = tries + 1 WHERE result_id = ?", (worker, now + lease_seconds, job))
                score, body = self.run(
                    "SELECT r.score, p.body FROM results r JOIN replays p ON p.result_id = r.id "
                    "WHERE r.id = ?", (job,)).fetchone()
                return job, score, bytes(body)

    def finish(self, job, worker, verdict):
        """Judges a claimed job; False when its lease had gone to another verifier."""
        with self.transaction(write=True):
            row = self.run("SELECT worker, state FROM replays WHERE result_id = ?", (job,)).fetchone()
            if row is None or row[0] != worker or row[1] != "running":
                return False
            self._judge(job, verdict)
            return True

    def _judge(self, job, verdict):
        self.run("UPDATE replays SET state = 'done', lease_until = 0 WHERE result_id = ?", (job,))
        self.run("UPDATE results SET verdict = ? WHERE id = ?", (verdict, job))

    def queue_length(self):
        with self.transaction():
            return self.run("SELECT COUNT(*) FROM replays WHERE state <> 'done'").fetchone()[0]


class _Transaction:
    def __init__(self, store, write, migrating):
        self.store, self.write, self.migrating = store, write, migrating

    def __enter__(self):
        self.store.lock.acquire()
        try:
            self.store.begin(self.write, self.migrating)
        except BaseException:
            self.store.lock.release()
            raise
        return self

    def __exit__(self, kind, value, trace):
        try:
            if kind is None:
                self.store.commit()
            else:
                self.store.rollback()
        finally:
            self.store.lock.release()
        return False


class SqliteStore(Store):
    DIALECT = {"serial": "INTEGER PRIMARY KEY", "blob": "BLOB"}
    IntegrityError = sqlite3.IntegrityError
    SKIP_LOCKED = ""  # BEGIN IMMEDIATE already lets one claimer in at a time

    def __init__(self, path):
        super().__init__()
        self.path = path
        self.db = sqlite3.connect(path, isolation_level=None, check_same_thread=False, timeout=30)
        self.db.execute("PRAGMA journal_mode=WAL")
        # WAL with NORMAL: a commit survives the process's death; no fsync per result.
        self.db.execute("PRAGMA synchronous=NORMAL")
        self.db.execute("PRAGMA foreign_keys=ON")
        self.cursor = self.db.cursor()

    def transaction(self, write=False, migrating=False):
        return _Transaction(self, write, migrating)

    def begin(self, write, migrating):
        self.cursor.execute("BEGIN IMMEDIATE" if write else "BEGIN")

    def commit(self):
        self.cursor.execute("COMMIT")

    def rollback(self):
        self.cursor.execute("ROLLBACK")

    def run(self, sql, args=()):
        return self.cursor.execute(sql, args)

    def close(self):
        self.db.close()


class PostgresStore(Store):
    DIALECT = {"serial": "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "blob": "BYTEA"}
    SKIP_LOCKED = " FOR UPDATE SKIP LOCKED"

    def __init__(self, url):
        super().__init__()
        import psycopg
        self.psycopg = psycopg
        self.IntegrityError = psycopg.errors.UniqueViolation
        self.url = url
        self.db = psycopg.connect(url, autocommit=False)
        self.cursor = self.db.cursor()

    def transaction(self, write=False, migrating=False):
        return _Transaction(self, write, migrating)

    def begin(self, write, migrating):
        if self.db.closed or self.db.broken:
            self.db = self.psycopg.connect(self.url, autocommit=False)
            self.cursor = self.db.cursor()
        if migrating:
            # Processes starting together apply the migrations once.
            self.cursor.execute("SELECT pg_advisory_xact_lock(7244)")

    def commit(self):
        self.db.commit()

    def rollback(self):
        if not self.db.closed:
            self.db.rollback()

    def run(self, sql, args=()):
        return self.cursor.execute(sql.replace("?", "%s"), args)

    def close(self):
        self.db.close()


def now():
    return int(time.time())
