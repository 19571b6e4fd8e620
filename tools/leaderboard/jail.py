"""Started by the verifier inside its sandbox, after it unshared a PID namespace: makes the game
the first process of that namespace, with a /proc of its own where the kernel allows (no
other process to signal or read), as the given user, and ends the way the game ended. Standard library only: it runs with
an empty environment, as a file.

  jail.py UID GID PROGRAM ARGS...   (UID -1: stay who we are)
"""

import ctypes
import os
import signal
import sys

MS_NOSUID, MS_NODEV, MS_NOEXEC = 0x2, 0x4, 0x8


def main():
    uid, gid, program = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    child = os.fork()
    if child == 0:
        try:
            # Some kernels (and containers) refuse a new /proc to an unprivileged namespace:
            # the game then keeps the verifier's, where it can address no process by signal
            # and the verifier, not dumpable, shows it nothing.
            libc = ctypes.CDLL(None, use_errno=True)
            libc.mount(b"proc", b"/proc", b"proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, None)
            if uid >= 0:
                os.setgroups([])
                os.setgid(gid)
                os.setuid(uid)
            os.execv(program[0], program)
        finally:
            os._exit(125)
    while True:
        try:
            _, status = os.waitpid(child, 0)
            break
        except InterruptedError:
            continue
    if os.WIFSIGNALED(status):
        # The same signal ends the jail: the verifier reads the run out of the exit status.
        if os.WTERMSIG(status) not in (signal.SIGKILL, signal.SIGSTOP):
            signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
        os.kill(os.getpid(), os.WTERMSIG(status))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
