"""The store on both engines: only verified, visible results rank; places and deep pages agree
with the table sorted in full, through every moderation step."""

import random

from leaderboard.store import ALL, PLAYERS
from leaderboard.verdicts import Verdict

NOW = 1_800_000_000


def add(store, name, score, verdict=Verdict.VERIFIED, when=NOW, body=None):
    """A result as the service ends up with it; its id."""
    token = f"{name}-{score}-{random.random()}"
    assert store.add_result(name, score, "", token, when)
    if verdict is not Verdict.NONE:
        store.attach_replay(token, body or f"replay {token}".encode(), when)
    result_id = store._do(lambda run: run("SELECT id FROM results WHERE token = ?", (token,))
                          .fetchone()[0])
    if verdict not in (Verdict.NONE, Verdict.QUEUED):
        store._do(lambda run: store._judge(run, result_id, verdict), write=True)
    return result_id


def reference(store, kind=ALL):
    """The ranked table computed the slow way: [(id, name, score)] best first."""
    rows = store._do(lambda run: run("SELECT id, name, score, verdict, hidden FROM results")
                     .fetchall())
    ranked = sorted(((-s, i, n) for i, n, s, v, h in rows if v == "verified" and h == 0))
    if kind == PLAYERS:
        seen, best = set(), []
        for row in ranked:
            if row[2] not in seen:
                seen.add(row[2])
                best.append(row)
        ranked = best
    return [(i, n, -s) for s, i, n in ranked]


def check_agrees(store):
    for kind in (ALL, PLAYERS):
        table = reference(store, kind)
        assert store.count(kind) == len(table)
        for offset in {0, 1, len(table) // 3, len(table) - 1, len(table) + 5}:
            if offset < 0:
                continue
            got = [(r[0], r[1], r[2]) for r in store.page(offset, 7, kind)]
            assert got == table[offset:offset + 7], (kind, offset)
        for place, (_, name, score) in enumerate(table, 1):
            if kind == PLAYERS or all(n != name for _, n, _ in table[:place - 1]):
                assert store.rank(name, kind) == (place, score), (kind, name)


def test_only_verified_and_visible_results_rank(store):
    forged = add(store, "Forger", 2**31 - 1, Verdict.NONE)
    add(store, "Mismatch", 10**6, Verdict.MISMATCH)
    add(store, "Waiting", 10**6 - 1, Verdict.QUEUED)
    add(store, "Level40", 10**6 - 2, Verdict.WRONG_LEVEL)
    honest = add(store, "Honest", 500)
    assert [r[1] for r in store.page(0, 10)] == ["Honest"]
    assert store.rank("Forger") is None and store.rank("Waiting") is None
    assert store.rank("Honest") == (1, 500)
    assert store.waiting() == 1
    assert store.public_replay(honest) is not None and store.public_replay(forged) is None


def test_places_and_pages_follow_moderation(store):
    random.seed(7)
    names = [f"P{i}" for i in range(25)]
    ids = [add(store, random.choice(names), random.choice([0, 5, 5, 9, 100, 2**31 - 1]))
           for _ in range(80)]
    check_agrees(store)
    steps = [
        lambda: store.set_hidden(ids[3], True),
        lambda: store.set_hidden(ids[3], False),
        lambda: store.set_hidden(ids[10], True),
        lambda: store.delete_player("P3"),
        lambda: store.reverify(ids[20]),
        lambda: store.ban("P4", NOW),
        lambda: add(store, "P4", 2**31 - 1, when=NOW + 1),  # banned: stored, never shown
        lambda: store.ban("P4", NOW, banned=False),
    ]
    for step in steps:
        step()
        check_agrees(store)
    assert store.listing(name="P3") == []
    # The tree rebuilt from the rows agrees with the one kept step by step.
    before = [store.page(0, 100, kind) for kind in (ALL, PLAYERS)]
    store.rebuild_ranks()
    assert [store.page(0, 100, kind) for kind in (ALL, PLAYERS)] == before


def test_a_replay_body_serves_one_result(store):
    body = b"zvezdolom-replay 1\nseed 5\nend 10\n"
    for name, wanted in (("First", Verdict.QUEUED), ("Second", Verdict.DUPLICATE)):
        assert store.add_result(name, 1, "", name, NOW)
        assert store.attach_replay(name, body, NOW) is wanted
    assert store.attach_replay("Second", body, NOW) == "already"
    assert store.attach_replay("nobody", body, NOW) == "unknown"
    assert store.verdict_of("Second") is Verdict.DUPLICATE


def test_leases(store):
    add(store, "A", 1, Verdict.QUEUED)
    job = store.claim("one", 30, NOW)
    assert store.claim("two", 30, NOW) is None  # leased
    assert store.extend(job[0], "one", NOW + 60)
    assert store.claim("two", 30, NOW + 45) is None  # moved on
    again = store.claim("two", 30, NOW + 61)
    assert again[0] == job[0]
    assert not store.finish(job[0], "one", Verdict.VERIFIED)  # no longer its job
    assert store.release("two") == 1
    assert store.claim("three", 30, NOW + 62)[0] == job[0]
    health = store.health(NOW + 100)
    assert health["queue"] == 1 and health["running"] == 1 and health["oldest_seconds"] == 100


def test_recent_tables(store):
    add(store, "Old", 900, when=NOW - 8 * 86400)
    add(store, "Week", 800, when=NOW - 86400)
    add(store, "Today", 700, when=NOW)
    day = NOW - NOW % 86400
    assert [r[1] for r in store.recent_page(day, 0, 10)[1]] == ["Today"]
    assert store.recent_page(day - 7 * 86400, 0, 10)[0] == 2
    assert store.rank("Today", since=day) == (1, 700)
    assert store.rank("Today") == (3, 700)


def test_a_table_from_the_first_service_opens_ranked(tmp_path, request, monkeypatch):
    """Files and databases written before only verified runs ranked: their verified rows rank,
    the others do not, once the migrations have run."""
    from leaderboard import store as storage
    every = storage.migrations()
    for engine in ("sqlite", "postgres"):
        if engine == "sqlite":
            url = str(tmp_path / "old.sqlite")
        else:
            url = request.getfixturevalue("cluster").new_database("upgraded")
        monkeypatch.setattr(storage, "migrations", lambda: every[:2])
        board = storage.open_store(url)
        board.migrate()
        board._do(lambda run: [run("INSERT INTO results (name, score, add_info, time, token, "
                                   "verdict) VALUES (?, ?, '', 0, ?, ?)", row) for row in
                               (("Old", 10, "a", "verified"), ("Forged", 99, "b", "none"),
                                ("Odd", 50, "c", "mismatch"), ("Old", 20, "d", "verified"))],
                  write=True)
        monkeypatch.setattr(storage, "migrations", lambda: every)
        board.migrate()
        assert [(r[1], r[2]) for r in board.page(0, 10)] == [("Old", 20), ("Old", 10)], engine
        assert board.rank("Old", PLAYERS) == (1, 20) and board.count(PLAYERS) == 1, engine
        board.close()
