"""Fixtures of the service's in-process tests: a fresh store on each engine (SQLite in a
temporary folder, PostgreSQL in one throw-away cluster for the session) and the WSGI app."""

import io
import itertools

import pytest

from leaderboard import store as storage
from leaderboard.app import App


NUMBERS = itertools.count()


def pytest_addoption(parser):
    parser.addoption("--game", help="the game's program, for the sandbox and runner cases")
    parser.addoption("--run-dir", help="its data folder")
    parser.addoption("--shots", help="where the page's screenshots go")
    parser.addoption("--art", help="the page's pictures (artgen --table), served under /look/")
    # The whole service's cases (leaderboard_check.py, online_check.py).
    parser.addoption("--work", help="a scratch folder, emptied first")
    parser.addoption("--replay", help="a replay of the game to send and judge")
    parser.addoption("--engines", default="sqlite,postgres", help="the stores to run them on")


@pytest.fixture(scope="session")
def cluster():
    from leaderboard.throwaway_pg import Cluster
    with Cluster() as running:
        yield running


@pytest.fixture(params=["sqlite", "postgres"])
def store(request, tmp_path):
    if request.param == "sqlite":
        board = storage.open_store(str(tmp_path / "scores.sqlite"))
    else:
        cluster = request.getfixturevalue("cluster")
        board = storage.open_store(cluster.new_database(f"t{next(NUMBERS)}"))
    board.migrate()
    yield board
    board.close()


class Clock:
    def __init__(self, now=1_800_000_000):
        self.now = now

    def __call__(self):
        return self.now


class Client:
    """Requests straight into the WSGI app: (status code, headers, body bytes)."""

    def __init__(self, app):
        self.app = app

    def __call__(self, query, body=None, path="/cgi/version.pl", **headers):
        environ = {"REQUEST_METHOD": "POST" if body is not None else "GET",
                   "PATH_INFO": path, "QUERY_STRING": query, "REMOTE_ADDR": "10.0.0.1",
                   "wsgi.input": io.BytesIO(body or b""),
                   "CONTENT_LENGTH": str(len(body)) if body is not None else ""}
        environ.update(headers)
        got = {}

        def start_response(status, header_list):
            got["status"], got["headers"] = int(status.split()[0]), dict(header_list)
        data = b"".join(self.app(environ, start_response))
        return got["status"], got["headers"], data


@pytest.fixture
def clock():
    return Clock()


@pytest.fixture
def app(store, clock):
    return App(store, b"k" * 64, clock=clock, access_log=False)


@pytest.fixture
def client(app):
    return Client(app)
