"""Where the world table lives: one small interface over SQLite (a file, the default) and
PostgreSQL (a postgresql:// URL, a small connection pool a process). Both run the same SQL,
migrations from migrations/*.sql applied at start. Every operation is one transaction, run
again on a fresh connection when the database went away under it.
"""

import hashlib
import logging
import os
import re
import sqlite3
import threading
import time

from .verdicts import Verdict

MIGRATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "migrations")
# How often a job may be claimed before it counts as one that kills its verifier.
MAX_TRIES = 3
# Seconds an operation keeps trying while the database restarts.
RECONNECT_SECONDS = 15
# The rank tree counts results by blocks of 64 scores (2^25 blocks cover 0..2^31-1): a place
# costs 25 node lookups and a count inside one block, and the tree stays a fraction of the
# table's size.
BLOCK_BITS = 6
TREE_SIZE = 1 << (31 - BLOCK_BITS)
ALL, PLAYERS = 0, 1
# Columns of a row on a public page.
ROW = "id, name, score, add_info, time"


def is_postgres(url):
    return url.startswith(("postgresql://", "postgres://"))


def open_store(url, pool_size=4):
    return PostgresStore(url, pool_size) if is_postgres(url) else SqliteStore(url)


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


def digest(body):
    return hashlib.sha256(body).hexdigest()


def _leaf(score):
    return (score >> BLOCK_BITS) + 1


def _up(node):
    while node <= TREE_SIZE:
        yield node
        node += node & -node


def _down(node):
    while node > 0:
        yield node
        node -= node & -node


class Store:
    """The operations of the service, the verifiers and the admin command. SQL is written with
    "?" parameters; `run(sql, args)` returns a cursor inside `_do`'s transaction."""

    DIALECT = {}
    IntegrityError = Exception
    Unavailable = ()
    SKIP_LOCKED = ""

    def _do(self, work, write=False):
        """`work(run)` in one transaction; run again on a fresh connection while the database
        is away, for up to RECONNECT_SECONDS."""
        deadline = time.monotonic() + RECONNECT_SECONDS
        pause = 0.05
        while True:
            try:
                return self._attempt(work, write)
            except self.Unavailable:
                if time.monotonic() + pause > deadline:
                    raise
                time.sleep(pause)
                pause = min(pause * 2, 1.0)

    # -- schema -----------------------------------------------------------------------------

    def migrate(self):
        def work(run):
            run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)")
            done = {row[0] for row in run("SELECT version FROM schema_migrations").fetchall()}
            for version, script in migrations():
                if version in done:
                    continue
                for statement in statements(script.format(**self.DIALECT)):
                    run(statement)
                run("INSERT INTO schema_migrations (version) VALUES (?)", (version,))
                if version == 3:
                    self._rebuild(run)
        self._do(work, write="migrate")

    def rebuild_ranks(self):
        """The rank trees and players' bests made again from the results."""
        self._do(self._rebuild, write=True)

    def _rebuild(self, run):
        run("UPDATE results SET public = CASE WHEN verdict = 'verified' AND hidden = 0 "
            "THEN 1 ELSE 0 END")
        run("UPDATE results SET best = 0 WHERE best <> 0")
        run("UPDATE results SET best = 1 WHERE id IN (SELECT id FROM (SELECT id, ROW_NUMBER() "
            "OVER (PARTITION BY name ORDER BY score DESC, id) AS k FROM results "
            "WHERE public = 1) ranked WHERE k = 1)")
        run("DELETE FROM rank_tree")
        for kind, flag in ((ALL, "public"), (PLAYERS, "best")):
            nodes = {}
            for block, count in run(f"SELECT score / {1 << BLOCK_BITS}, COUNT(*) FROM results "
                                    f"WHERE {flag} = 1 GROUP BY score / {1 << BLOCK_BITS}"
                                    ).fetchall():
                for node in _up(int(block) + 1):
                    nodes[node] = nodes.get(node, 0) + count
            rows = [(kind, node, count) for node, count in nodes.items()]
            for at in range(0, len(rows), 300):
                part = rows[at:at + 300]
                run("INSERT INTO rank_tree (kind, node, count) VALUES "
                    + ", ".join(["(?, ?, ?)"] * len(part)), [v for row in part for v in row])

    # -- the rank trees ----------------------------------------------------------------------

    def _tree_add(self, run, kind, score, delta):
        for node in _up(_leaf(score)):
            run("INSERT INTO rank_tree (kind, node, count) VALUES (?, ?, ?) ON CONFLICT "
                "(kind, node) DO UPDATE SET count = rank_tree.count + excluded.count",
                (kind, node, delta))

    def _tree_sum(self, run, kind, nodes):
        nodes = list(nodes)
        if not nodes:
            return 0
        marks = ", ".join("?" * len(nodes))
        return run(f"SELECT CAST(COALESCE(SUM(count), 0) AS BIGINT) FROM rank_tree "
                   f"WHERE kind = ? AND node IN ({marks})", (kind, *nodes)).fetchone()[0]

    def _total(self, run, kind):
        return self._tree_sum(run, kind, [TREE_SIZE])

    def _above(self, run, kind, score):
        """How many ranked results score more than `score`: the tree up to its block, and the
        block's own rows above it."""
        top = score | ((1 << BLOCK_BITS) - 1)
        inside = run(f"SELECT COUNT(*) FROM results WHERE {self._flag(kind)} = 1 AND score > ? "
                     "AND score <= ?", (score, top)).fetchone()[0]
        return self._total(run, kind) - self._tree_sum(run, kind, _down(_leaf(score))) + inside

    def _score_at(self, run, kind, place):
        """The score of the result at `place` (1 = best): the tree walked down to its block in
        one recursive query (25 node lookups), then a step along the block's rows."""
        wanted = self._total(run, kind) - place + 1  # its position counted from the lowest
        position, wanted = run(
            "WITH RECURSIVE walk(pos, want, step) AS (SELECT CAST(0 AS BIGINT), CAST(? AS BIGINT),"
            " CAST(? AS BIGINT) UNION ALL SELECT CASE WHEN COALESCE(t.count, 0) < w.want THEN "
            "w.pos + w.step ELSE w.pos END, CASE WHEN COALESCE(t.count, 0) < w.want THEN "
            "w.want - COALESCE(t.count, 0) ELSE w.want END, w.step / 2 FROM walk w LEFT JOIN "
            "rank_tree t ON t.kind = ? AND t.node = w.pos + w.step WHERE w.step > 0) "
            "SELECT pos, want FROM walk WHERE step = 0", (wanted, TREE_SIZE >> 1, kind)).fetchone()
        low = position << BLOCK_BITS  # the block at node position + 1
        return run(f"SELECT score FROM results WHERE {self._flag(kind)} = 1 AND score >= ? AND "
                   "score <= ? ORDER BY score, id LIMIT 1 OFFSET ?",
                   (low, low + (1 << BLOCK_BITS) - 1, wanted - 1)).fetchone()[0]

    # -- public state ------------------------------------------------------------------------

    def _refresh(self, run, result_id):
        """Makes `public` and `best` and the trees agree with the result's verdict and flags."""
        row = run("SELECT name, score, public, verdict, hidden FROM results WHERE id = ?",
                  (result_id,)).fetchone()
        if row is None:
            return
        name, score, public, verdict, hidden = row
        wanted = 1 if verdict == Verdict.VERIFIED.value and hidden == 0 else 0
        if wanted != public:
            run("UPDATE results SET public = ? WHERE id = ?", (wanted, result_id))
            self._tree_add(run, ALL, score, 1 if wanted else -1)
        self._refresh_player(run, name)

    def _refresh_player(self, run, name):
        top = run("SELECT id, score FROM results WHERE name = ? AND public = 1 "
                  "ORDER BY score DESC, id LIMIT 1", (name,)).fetchone()
        marked = run("SELECT id, score FROM results WHERE name = ? AND best = 1",
                     (name,)).fetchall()
        if marked == ([tuple(top)] if top else []):
            return
        for old_id, old_score in marked:
            run("UPDATE results SET best = 0 WHERE id = ?", (old_id,))
            self._tree_add(run, PLAYERS, old_score, -1)
        if top:
            run("UPDATE results SET best = 1 WHERE id = ?", (top[0],))
            self._tree_add(run, PLAYERS, top[1], 1)

    # -- the game's requests -----------------------------------------------------------------

    def add_result(self, name, score, add, token, now):
        """False when the token was spent already. A result under a banned name is kept and
        never shown."""
        def work(run):
            banned = run("SELECT 1 FROM banned_names WHERE name = ?", (name,)).fetchone()
            run("INSERT INTO results (name, score, add_info, time, token, hidden) "
                "VALUES (?, ?, ?, ?, ?, ?)", (name, score, add, now, token, 2 if banned else 0))
        try:
            self._do(work, write=True)
            return True
        except self.IntegrityError:
            return False

    def attach_replay(self, token, body, now, verdict=None):
        """The replay of the result sent with `token`. Returns the result's verdict (queued, or
        the one given for an oversized upload, or duplicate when the same body came with
        another result), 'unknown' without such a result, 'already' when it has one."""
        def work(run):
            row = run("SELECT id, verdict FROM results WHERE token = ?", (token,)).fetchone()
            if row is None:
                return "unknown"
            if row[1] != Verdict.NONE.value:
                return "already"
            state = verdict or Verdict.QUEUED
            hashed = digest(body)
            if verdict is None and run("SELECT 1 FROM replays WHERE digest = ?",
                                       (hashed,)).fetchone():
                state = Verdict.DUPLICATE
            run("UPDATE results SET verdict = ? WHERE id = ?", (state.value, row[0]))
            if state is Verdict.QUEUED:
                run("INSERT INTO replays (result_id, body, created, digest) VALUES (?, ?, ?, ?)",
                    (row[0], body, now, hashed))
            return state
        try:
            return self._do(work, write=True)
        except self.IntegrityError:
            # Two copies of one body racing: the second loses to the unique digest.
            return self._do(lambda run: (run("UPDATE results SET verdict = ? WHERE token = ?",
                                             (Verdict.DUPLICATE.value, token)),
                                         Verdict.DUPLICATE)[1], write=True)

    def verdict_of(self, token):
        row = self._do(lambda run: run("SELECT verdict FROM results WHERE token = ?",
                                       (token,)).fetchone())
        return row and Verdict(row[0])

    # -- the public table --------------------------------------------------------------------

    @staticmethod
    def _flag(kind):
        return "public" if kind == ALL else "best"

    def count(self, kind=ALL):
        return self._do(lambda run: self._total(run, kind))

    def waiting(self):
        """Results whose replay waits for its check."""
        return self._do(self._waiting)

    @staticmethod
    def _waiting(run):
        return run("SELECT COUNT(*) FROM replays WHERE state IN ('queued', 'running')"
                   ).fetchone()[0]

    def page(self, offset, limit, kind=ALL):
        return self._do(lambda run: self._page(run, offset, limit, kind))

    def _page(self, run, offset, limit, kind):
        """`limit` ranked rows from place offset + 1: the place's score from the tree, then
        a walk down the index from there."""
        flag = self._flag(kind)
        if offset == 0:
            return run(f"SELECT {ROW} FROM results WHERE {flag} = 1 ORDER BY score DESC, id "
                       "LIMIT ?", (limit,)).fetchall()
        if offset >= self._total(run, kind):
            return []
        score = self._score_at(run, kind, offset + 1)
        skip = offset - self._above(run, kind, score)
        # Two walks along the index, each from where it starts: an OR of both would make the
        # engine scan from the top.
        rows = run(f"SELECT {ROW} FROM results WHERE {flag} = 1 AND score = ? ORDER BY id "
                   "LIMIT ? OFFSET ?", (score, limit, skip)).fetchall()
        if len(rows) < limit:
            rows += run(f"SELECT {ROW} FROM results WHERE {flag} = 1 AND score < ? "
                        "ORDER BY score DESC, id LIMIT ?", (score, limit - len(rows))).fetchall()
        return rows

    def recent_page(self, since, offset, limit):
        return self._do(lambda run: self._recent(run, since, offset, limit))

    @staticmethod
    def _recent(run, since, offset, limit):
        """(count, ranked rows) of results stored since `since` (today's or this week's
        table): these are few, and counted and skipped by the time index."""
        total = run("SELECT COUNT(*) FROM results WHERE public = 1 AND time >= ?",
                    (since,)).fetchone()[0]
        rows = run(f"SELECT {ROW} FROM results WHERE public = 1 AND time >= ? "
                   "ORDER BY score DESC, id LIMIT ? OFFSET ?", (since, limit, offset)).fetchall()
        return total, rows

    def rank(self, name, kind=ALL, since=None):
        return self._do(lambda run: self._rank(run, name, kind, since))

    def _rank(self, run, name, kind, since):
        """(place, score) of the best ranked result under `name`, or None."""
        best = run("SELECT score, id FROM results WHERE name = ? AND public = 1 "
                   + ("AND time >= ? " if since is not None else "")
                   + "ORDER BY score DESC, id LIMIT 1",
                   (name,) + ((since,) if since is not None else ())).fetchone()
        if best is None:
            return None
        score, mine = best
        if since is not None:
            ahead = run("SELECT COUNT(*) FROM results WHERE public = 1 AND time >= ? AND "
                        "(score > ? OR (score = ? AND id < ?))",
                        (since, score, score, mine)).fetchone()[0]
            return ahead + 1, score
        tied = run(f"SELECT COUNT(*) FROM results WHERE {self._flag(kind)} = 1 AND score = ? "
                   "AND id < ?", (score, mine)).fetchone()[0]
        return self._above(run, kind, score) + tied + 1, score

    def view(self, kind, since, page, rows, name=None, jump=False):
        """What one page of a table shows, read in one transaction: (total, page number, rows,
        the place and score of `name` or None, results waiting for their check). With `jump`
        the page is the one holding `name`'s place."""
        def work(run):
            found = self._rank(run, name, kind, since) if name else None
            number = (found[0] - 1) // rows + 1 if found and jump else page
            offset = (number - 1) * rows
            if since is None:
                total = self._total(run, kind)
                shown = self._page(run, offset, rows, kind) if offset < total else []
            else:
                total, shown = self._recent(run, since, offset, rows)
            return total, number, shown, found, self._waiting(run)
        return self._do(work)

    def public_replay(self, result_id):
        """A ranked result's replay, for anyone to watch; None when there is none to show."""
        row = self._do(lambda run: run(
            "SELECT p.body FROM replays p JOIN results r ON r.id = p.result_id "
            "WHERE r.id = ? AND r.public = 1", (result_id,)).fetchone())
        return bytes(row[0]) if row else None

    # -- verifiers ---------------------------------------------------------------------------

    def claim(self, worker, lease_seconds, now):
        """The next job: (result_id, claimed score, replay bytes), or None. A job whose lease
        ran out is taken again; one claimed MAX_TRIES times is given up as 'failed'."""
        def work(run):
            while True:
                row = run("SELECT result_id, tries FROM replays WHERE state = 'queued' "
                          "OR (state = 'running' AND lease_until < ?) ORDER BY result_id LIMIT 1"
                          + self.SKIP_LOCKED, (now,)).fetchone()
                if row is None:
                    return None
                job, tries = row
                if tries >= MAX_TRIES:
                    self._judge(run, job, Verdict.FAILED, f"claimed {tries} times, never judged")
                    continue
                run("UPDATE replays SET state = 'running', worker = ?, lease_until = ?, "
                    "tries = tries + 1 WHERE result_id = ?", (worker, now + lease_seconds, job))
                score, body = run(
                    "SELECT r.score, p.body FROM results r JOIN replays p ON p.result_id = r.id "
                    "WHERE r.id = ?", (job,)).fetchone()
                return job, score, bytes(body)
        return self._do(work, write=True)

    def extend(self, job, worker, until):
        """Moves a running job's lease on; False when it is no longer this worker's."""
        return self._do(lambda run: run(
            "UPDATE replays SET lease_until = ? WHERE result_id = ? AND worker = ? AND "
            "state = 'running'", (until, job, worker)).rowcount == 1, write=True)

    def release(self, worker):
        """Gives a stopping or restarted verifier's jobs back to the queue at once."""
        return self._do(lambda run: run(
            "UPDATE replays SET state = 'queued', lease_until = 0 WHERE worker = ? AND "
            "state = 'running'", (worker,)).rowcount, write=True)

    def finish(self, job, worker, verdict, reason="", seconds=0.0):
        """Judges a claimed job; False when its lease had gone to another verifier."""
        def work(run):
            row = run("SELECT worker, state FROM replays WHERE result_id = ?", (job,)).fetchone()
            if row is None or row[0] != worker or row[1] != "running":
                return False
            self._judge(run, job, verdict, reason, seconds)
            return True
        return self._do(work, write=True)

    def _judge(self, run, job, verdict, reason="", seconds=0.0):
        run("UPDATE replays SET state = 'done', lease_until = 0, reason = ?, seconds = ? "
            "WHERE result_id = ?", (reason[:300], seconds, job))
        run("UPDATE results SET verdict = ? WHERE id = ?", (Verdict(verdict).value, job))
        self._refresh(run, job)

    def queue_length(self):
        return self.waiting()

    # -- moderation --------------------------------------------------------------------------

    def listing(self, verdict=None, name=None, limit=50):
        """Rows for a moderator, newest first: (id, name, score, time, verdict, hidden,
        public, reason)."""
        where, args = [], []
        if verdict:
            where.append("r.verdict = ?")
            args.append(Verdict(verdict).value)
        if name is not None:
            where.append("r.name = ?")
            args.append(name)
        sql = ("SELECT r.id, r.name, r.score, r.time, r.verdict, r.hidden, r.public, "
               "COALESCE(p.reason, '') FROM results r LEFT JOIN replays p ON p.result_id = r.id"
               + (" WHERE " + " AND ".join(where) if where else "")
               + " ORDER BY r.id DESC LIMIT ?")
        return self._do(lambda run: run(sql, (*args, limit)).fetchall())

    def set_hidden(self, result_id, hidden):
        def work(run):
            changed = run("UPDATE results SET hidden = ? WHERE id = ?",
                          (1 if hidden else 0, result_id)).rowcount
            self._refresh(run, result_id)
            return changed == 1
        return self._do(work, write=True)

    def ban(self, name, now, banned=True):
        def work(run):
            if banned:
                run("INSERT INTO banned_names (name, since) VALUES (?, ?) ON CONFLICT (name) "
                    "DO NOTHING", (name, now))
                ids = run("SELECT id FROM results WHERE name = ? AND time >= ? AND hidden = 0",
                          (name, now)).fetchall()
                for (result_id,) in ids:
                    run("UPDATE results SET hidden = 2 WHERE id = ?", (result_id,))
                    self._refresh(run, result_id)
                return True
            gone = run("DELETE FROM banned_names WHERE name = ?", (name,)).rowcount
            for (result_id,) in run("SELECT id FROM results WHERE name = ? AND hidden = 2",
                                    (name,)).fetchall():
                run("UPDATE results SET hidden = 0 WHERE id = ?", (result_id,))
                self._refresh(run, result_id)
            return gone == 1
        return self._do(work, write=True)

    def banned(self):
        return self._do(lambda run: run("SELECT name, since FROM banned_names ORDER BY name")
                        .fetchall())

    def reverify(self, result_id):
        """Puts a result with a stored replay back in the queue."""
        def work(run):
            if run("UPDATE replays SET state = 'queued', tries = 0, lease_until = 0, reason = '' "
                   "WHERE result_id = ?", (result_id,)).rowcount != 1:
                return False
            run("UPDATE results SET verdict = ? WHERE id = ?", (Verdict.QUEUED.value, result_id))
            self._refresh(run, result_id)
            return True
        return self._do(work, write=True)

    def delete_player(self, name):
        """Every result and replay stored under `name`; how many results went."""
        def work(run):
            ids = [r[0] for r in run("SELECT id FROM results WHERE name = ?", (name,)).fetchall()]
            for result_id in ids:
                run("UPDATE results SET hidden = 1 WHERE id = ?", (result_id,))
                self._refresh(run, result_id)
                run("DELETE FROM replays WHERE result_id = ?", (result_id,))
                run("DELETE FROM results WHERE id = ?", (result_id,))
            return len(ids)
        return self._do(work, write=True)

    def health(self, now):
        """Results by verdict, the queue's depth, its oldest waiting job's age in seconds, and
        verify seconds (sum, count) of judged replays."""
        def work(run):
            verdicts = dict(run("SELECT verdict, COUNT(*) FROM results GROUP BY verdict")
                            .fetchall())
            depth, oldest = run("SELECT COUNT(*), MIN(created) FROM replays WHERE state <> 'done'"
                                ).fetchone()
            running = run("SELECT COUNT(*) FROM replays WHERE state = 'running'").fetchone()[0]
            spent, judged = run("SELECT CAST(COALESCE(SUM(seconds), 0) AS REAL), COUNT(*) FROM replays "
                                "WHERE state = 'done' AND seconds > 0").fetchone()
            return {"verdicts": verdicts, "queue": depth, "running": running,
                    "oldest_seconds": (now - oldest) if oldest is not None else 0,
                    "verify_seconds": float(spent), "verified_jobs": judged}
        return self._do(work)


class SqliteStore(Store):
    DIALECT = {"serial": "INTEGER PRIMARY KEY", "blob": "BLOB"}
    IntegrityError = sqlite3.IntegrityError
    Unavailable = ()  # a file does not go away; a locked one is waited for by `timeout`

    def __init__(self, path):
        self.path = path
        # One connection a process: SQLite serialises writers anyway.
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, isolation_level=None, check_same_thread=False, timeout=30)
        self.db.execute("PRAGMA journal_mode=WAL")
        # WAL with NORMAL: a commit survives the process's death; no fsync per result.
        self.db.execute("PRAGMA synchronous=NORMAL")
        self.db.execute("PRAGMA foreign_keys=ON")

    def _attempt(self, work, write):
        with self.lock:
            cursor = self.db.cursor()
            cursor.execute("BEGIN IMMEDIATE" if write else "BEGIN")
            try:
                result = work(cursor.execute)
                cursor.execute("COMMIT")
                return result
            except BaseException:
                if self.db.in_transaction:
                    cursor.execute("ROLLBACK")
                raise

    def backup(self, path):
        """An online copy of the database, taken page by page while the service runs."""
        target = sqlite3.connect(path)
        try:
            with self.lock:
                self.db.backup(target)
        finally:
            target.close()

    def close(self):
        self.db.close()


class PostgresStore(Store):
    DIALECT = {"serial": "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "blob": "BYTEA"}
    SKIP_LOCKED = " FOR UPDATE SKIP LOCKED"

    def __init__(self, url, pool_size=4):
        import psycopg
        from psycopg_pool import ConnectionPool
        # The pool's own complaints about a database restarting are ours to report, once.
        logging.getLogger("psycopg.pool").setLevel(logging.CRITICAL)
        self.url = url
        self.IntegrityError = psycopg.errors.UniqueViolation
        self.Unavailable = (psycopg.OperationalError, psycopg.errors.AdminShutdown)
        self.pool = ConnectionPool(url, min_size=1, max_size=pool_size, timeout=RECONNECT_SECONDS,
                                   kwargs={"autocommit": False}, name="leaderboard")
        self.pool.wait(timeout=RECONNECT_SECONDS)

    def _attempt(self, work, write):
        with self.pool.connection() as db:
            with db.transaction():
                cursor = db.cursor()
                if write == "migrate":
                    # Processes starting together apply the migrations once.
                    cursor.execute("SELECT pg_advisory_xact_lock(7244)")

                def run(sql, args=()):
                    return cursor.execute(sql.replace("?", "%s"), args)
                return work(run)

    def close(self):
        self.pool.close()


def now():
    return int(time.time())
