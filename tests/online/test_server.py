"""The local mode's keeper of its verifier: a verifier that dies is started again, and the log
says why it died."""

import sys
import time

from leaderboard.server import Keeper, display


def test_a_dead_verifier_is_started_again_and_the_log_says_why():
    said = []
    keeper = Keeper([sys.executable, "-c", "import sys; sys.exit(3)"], said.append)
    try:
        deadline = time.monotonic() + 10
        while len(said) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
    finally:
        keeper.stop()
    assert said[:2] == ["the verifier stopped (exit code 3); starting it again"] * 2


def test_a_killed_verifier_is_named_by_its_signal():
    said = []
    keeper = Keeper([sys.executable, "-c", "import os, signal; os.kill(os.getpid(), 9)"],
                    said.append)
    try:
        deadline = time.monotonic() + 10
        while not said and time.monotonic() < deadline:
            time.sleep(0.05)
    finally:
        keeper.stop()
    assert said[0] == "the verifier stopped (killed by signal 9); starting it again"


def test_logs_never_show_the_database_password():
    assert display("postgresql://zv:secret@db:5432/zv") == "postgresql://zv@db:5432/zv"
