"""The admin command on both engines, as a moderator runs it against a live database."""

import pytest

from leaderboard import admin
from leaderboard.store import PostgresStore
from leaderboard.verdicts import Verdict
from test_store import NOW, add


def url_of(store):
    return store.url if isinstance(store, PostgresStore) else store.path


def run(store, capsys, *argv):
    code = admin.main(["--db", url_of(store), *argv])
    return code, capsys.readouterr().out


def test_moderation(store, capsys):
    cheat = add(store, "Cheat", 900)
    add(store, "Honest", 500)
    add(store, "Forger", 10**9, Verdict.MISMATCH)
    code, out = run(store, capsys, "list", "--verdict", "mismatch")
    assert code == 0 and "Forger" in out and "Honest" not in out
    cases = [
        (("hide", str(cheat)), ["Honest"]),
        (("unhide", str(cheat)), ["Cheat", "Honest"]),
        (("reverify", str(cheat)), ["Honest"]),  # back in the queue: not ranked meanwhile
        (("delete-player", "Honest"), []),
    ]
    for argv, public in cases:
        assert run(store, capsys, *argv)[0] == 0, argv
        assert [r[1] for r in store.page(0, 10)] == public, argv
    assert store.listing(name="Honest") == []
    assert run(store, capsys, "hide", "999999")[0] == 1
    assert run(store, capsys, "ban", "Cheat")[0] == 0
    assert "'Cheat'" in run(store, capsys, "banned")[1]
    later = add(store, "Cheat", 5000, when=NOW + 10**6)
    assert store.page(0, 10) == [] and store.listing(name="Cheat")[0][0] == later
    assert run(store, capsys, "unban", "Cheat")[0] == 0
    assert [r[0] for r in store.page(0, 10)] == [later]
    code, out = run(store, capsys, "queue")
    assert code == 0 and out.startswith("waiting 1 (running 0)") and "verified\t1" in out


def test_backup_and_restore(store, capsys, tmp_path):
    add(store, "Kept", 100)
    path = str(tmp_path / "backup.dump")
    assert run(store, capsys, "backup", path)[0] == 0
    add(store, "Later", 200)
    store.delete_player("Kept")
    assert run(store, capsys, "restore", path)[0] == 0
    assert [r[1] for r in store.page(0, 10)] == ["Kept"]
    with pytest.raises(SystemExit):
        admin.main(["--db", url_of(store), "restore", str(tmp_path / "missing")])
