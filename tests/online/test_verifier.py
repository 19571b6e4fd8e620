"""The verifier's judgement of replays the game could not have recorded, and its sandbox: a
crafted "game" standing in for the runner reaches neither the network nor credentials."""

import os
import pathlib
import shutil
import socket
import subprocess
import tempfile

import pytest

from leaderboard import verifier
from leaderboard.verdicts import Verdict

GOOD = "zvezdolom-replay 1\n{rules}seed 5\n{level}0 down 32\nend {end}\n"


def replay(rules=1, level=None, end=100):
    return GOOD.format(rules=f"rules {rules}\n" if rules else "",
                       level=f"level {level}\n" if level else "", end=end).encode()


@pytest.mark.parametrize("body, verdict", [
    (replay(), None),
    (replay(rules=None), None),  # no rules line: the runner plays it by the rules it has
    (replay(level=1), None),
    (replay(level=40), Verdict.WRONG_LEVEL),
    (replay(level=999), Verdict.WRONG_LEVEL),
    (replay(rules=2), Verdict.OTHER_RULES),
    (replay(end=verifier.MAX_TICKS), None),
    (replay(end=verifier.MAX_TICKS + 1), Verdict.TOO_LONG),
    (replay(end=100_000_000), Verdict.TOO_LONG),
    (b"\x00\x01 not a replay", Verdict.DAMAGED),
    (b"zvezdolom-replay 2\nseed 1\nend 5\n", Verdict.DAMAGED),
    (b"zvezdolom-replay 1\nseed 1\n", Verdict.DAMAGED),
    (b"#" * ((1 << 20) + 1), Verdict.OVERSIZED),
])
def test_replays_the_game_could_not_record(body, verdict):
    refused = verifier.check_replay(body, 1)
    assert (refused and refused[0]) == verdict


def test_cpu_budget_follows_the_replay():
    assert verifier.cpu_budget(0) == verifier.BASE_CPU_SECONDS
    assert verifier.cpu_budget(verifier.MAX_TICKS) > verifier.cpu_budget(120 * 60 * 10)


@pytest.fixture
def sandbox():
    box = verifier.Sandbox()
    if not box.flags:
        pytest.skip("no namespaces on this kernel")
    return box


@pytest.fixture
def tmp_path():
    # Not under /tmp, which the sandbox hides.
    folder = tempfile.mkdtemp(prefix="zv-test-", dir="/var/tmp")
    os.chmod(folder, 0o755)
    yield pathlib.Path(folder)
    shutil.rmtree(folder, ignore_errors=True)


def crafted(tmp_path, body):
    game = tmp_path / "game.sh"
    game.write_text("#!/bin/sh\n" + body)
    game.chmod(0o755)
    return str(game)


def test_a_crafted_game_reaches_no_network_and_no_credentials(tmp_path, sandbox, monkeypatch):
    secret = tmp_path / "home" / ".pgpass"
    secret.parent.mkdir()
    secret.write_text("127.0.0.1:5432:*:zvezdolom:PASSWORD\n")
    monkeypatch.setenv("PGPASSWORD", "PASSWORD")
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    box = verifier.Sandbox(hide=[str(secret.parent)])
    # Each probe writes what it found into the trace the verifier reads back.
    game = crafted(tmp_path, f"""
trace=$4
env > "$trace"
cat {secret} /root/.pgpass >> "$trace" 2>/dev/null
ls /tmp >> "$trace" 2>/dev/null
if /usr/bin/python3 -c 'import socket; socket.create_connection(("127.0.0.1", {port}), 2)' 2>/dev/null
then echo NETWORK >> "$trace"; fi
ls /proc | grep -c '^[0-9]' >> "$trace"
id -u >> "$trace"
pwd >> "$trace"
ls -A >> "$trace"
""")
    try:
        code, trace, _ = verifier.run_game(game, str(tmp_path), b"zvezdolom-replay 1\n", 5, box)
    finally:
        listener.close()
    assert code == 0
    assert "PASSWORD" not in trace and "NETWORK" not in trace and "zv-pg-" not in trace
    lines = trace.split()
    assert "PGPASSWORD" not in trace and "HOME=" + lines[-2] in trace
    if os.getuid() == 0:
        assert "65534" in lines
    assert lines[-1] == "run.trace"  # its own folder holds nothing but what it wrote
    # Processes it can see (so signal or read): the jail, itself and its probes, no other.
    assert int(lines[-4]) <= 4, trace


def test_a_game_that_runs_out_of_cpu_is_too_long(tmp_path, sandbox, monkeypatch):
    monkeypatch.setattr(verifier, "BASE_CPU_SECONDS", 1)
    game = crafted(tmp_path, "while :; do :; done\n")
    verdict, why = verifier.judge(game, str(tmp_path), 5, replay(), sandbox, 1)
    assert verdict is Verdict.TOO_LONG and "1 s of CPU" in why


def test_limits_on_files_and_processes(tmp_path, sandbox):
    game = crafted(tmp_path, """
exec /bin/bash -c 'for o in n f u v; do ulimit -$o; done > "$4"' game "$@"
""")
    code, trace, _ = verifier.run_game(game, str(tmp_path), b"", 5, sandbox)
    files, size, processes, memory = trace.split()
    assert int(files) == verifier.OPEN_FILES and int(size) * 1024 == verifier.FILE_BYTES
    assert int(processes) == verifier.PROCESSES and int(memory) * 1024 == verifier.MEMORY_BYTES


def test_the_real_runner_verifies_its_own_replay(request, sandbox):
    game = request.config.getoption("--game")
    game = game and os.path.abspath(game)
    if not game:
        pytest.skip("no --game given")
    folder = request.config.getoption("--run-dir") or os.path.dirname(game)
    rules = verifier.game_rules(game, folder, sandbox)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "replays", "level1_complete.txt"), "rb") as f:
        body = f.read()
    code, trace, _ = verifier.run_game(game, folder, body, 30, sandbox)
    score = verifier.end_of(trace)["score"]
    assert verifier.judge(game, folder, score, body, sandbox, rules)[0] is Verdict.VERIFIED
    assert verifier.judge(game, folder, score + 1, body, sandbox, rules)[0] is Verdict.MISMATCH
    broken = body.replace(b"760 down 39", b"760 sideways 39")
    assert verifier.judge(game, folder, score, broken, sandbox, rules)[0] is Verdict.DAMAGED


def test_a_game_kept_in_a_hidden_folder_still_runs(sandbox):
    folder = tempfile.mkdtemp(prefix="zv-hidden-")  # under /tmp, which the game never sees
    try:
        os.chmod(folder, 0o755)
        game = crafted(pathlib.Path(folder), 'ls -A /tmp > "$4"; echo ran >> "$4"\n')
        code, trace, _ = verifier.run_game(game, folder, b"", 5, sandbox)
        assert code == 0 and trace.split() == ["ran"]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_job_folders_of_dead_verifiers_are_swept(tmp_path):
    gone = subprocess.Popen(["true"])
    gone.wait()
    for pid in (gone.pid, os.getpid()):
        (tmp_path / f"zv-job-{pid}-abc").mkdir()
    (tmp_path / "other").mkdir()
    verifier.sweep(str(tmp_path))
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(
        [f"zv-job-{os.getpid()}-abc", "other"])
