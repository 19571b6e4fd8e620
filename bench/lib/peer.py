#!/usr/bin/env python3
"""The peer, Debian's Chromium B.S.U., in its main menu in an 800x600 window on the X server
that DISPLAY names: CPU of the whole process (from /proc, user and system) over SECONDS after a
few seconds to settle, and its resident memory. Prints peer_menu_cpu_percent and
peer_rss_menu_mb, or nothing when the game is not installed.

  peer.py [SECONDS]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

GAME = shutil.which("chromium-bsu") or "/usr/games/chromium-bsu"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    if not os.path.exists(GAME):
        return
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 5
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([GAME, "-w", "-v", "2", "-na"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(3)
            cpu0, wall0 = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(seconds)
            cpu = cpu_seconds(proc.pid) - cpu0
            wall = time.monotonic() - wall0
            print(f"peer_menu_cpu_percent: {100 * cpu / wall:.1f}")
            print(f"peer_rss_menu_mb: {rss_mb(proc.pid):.1f}")
        finally:
            proc.kill()
            proc.wait()


main()
