"""The world table as a WSGI application: the game's three requests, the replay upload, the
page, a verified run's replay, health and metrics. Storage is a store.Store; tokens are signed,
so any number of processes share them through nothing but the secret and the database.
"""

import hashlib
import hmac
import os
import secrets
import sys
import threading
import time
import unicodedata
from urllib.parse import quote, unquote_plus

import jinja2

from .codec import MAX_ENCODED, PROGRAM, SCRIPT, SYMBOL, decode_line, parse_message
from .verdicts import Verdict
from .look import PREFIX as LOOK, UNICODE_RANGE
from .webfiles import PREFIX as PLAY

TOKEN_LIFETIME = 3600
# A replay may follow its result by a while on a slow line.
REPLAY_GRACE = 600
MAX_REPLAY = 1 << 20
MAX_QUERY = 8192
PAGE_ROWS = 50
# The game's own table has ten rows.
TOP_ROWS = 10
MAX_PAGE = 100000
MAX_RANK_NAME = 64
# A failing database or disk is reported once in this many seconds, not once a request.
COMPLAINT_SECONDS = 5
TABLES = ("all", "week", "today", "players")
# The periods the game's own table asks for; without one it gets all time.
TOP_TABLES = ("all", "week", "today")
# Pages a web process builds at once. A page costs several times a game request: beside a
# crowd of page views the game's short requests still get their turns.
PAGE_SLOTS = 1

TEXTS = {
    "ru": {"title": "Звездолом — мировая таблица", "game": "Звездолом", "table": "мировая таблица",
           "player": "Имя игрока", "find": "Найти место",
           "place": "место", "points": "очки", "absent": "в таблице нет",
           "results": "Результатов", "waiting": "ждут проверки", "name": "Имя", "score": "Очки",
           "add": "Дополнительно", "when": "Время (UTC)", "watch": "смотреть повтор",
           "verified": "проверен повтором",
           "empty": "Результатов пока нет.", "first": "В начало", "up": "Выше", "down": "Ниже",
           "page": "Страница", "of": "из", "tab_all": "За всё время", "tab_week": "За неделю",
           "tab_today": "За сегодня", "tab_players": "Лучшие игроки", "play": "Играть",
           "only_verified": "В таблице только результаты, проверенные повтором игры."},
    "en": {"title": "Zvezdolom — world table", "game": "Zvezdolom", "table": "world table",
           "player": "Player's name", "find": "Find place",
           "place": "place", "points": "points", "absent": "not in the table",
           "results": "Results", "waiting": "awaiting check", "name": "Name", "score": "Score",
           "add": "Extra", "when": "Time (UTC)", "watch": "watch the replay",
           "verified": "verified by its replay",
           "empty": "No results yet.", "first": "Top", "up": "Up", "down": "Down",
           "page": "Page", "of": "of", "tab_all": "All time", "tab_week": "This week",
           "tab_today": "Today", "tab_players": "Best players", "play": "Play",
           "only_verified": "Only results verified by the game's replay are ranked."},
}

TEMPLATES = jinja2.Environment(
    loader=jinja2.FileSystemLoader(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "templates")),
    autoescape=True, trim_blocks=True)


def printable(text):
    """Text with control and other unprintable characters written as escapes."""
    return "".join(c if c.isprintable() else repr(c)[1:-1] for c in text)


def clean(text):
    """A name or text as stored: control characters (NUL and ESC among them, which a database
    may refuse and a terminal obeys) become U+FFFD."""
    return "".join("\ufffd" if unicodedata.category(c) == "Cc" else c for c in text)


def log(message):
    try:
        sys.stderr.write("leaderboard: " + printable(message) + "\n")
        sys.stderr.flush()
    except OSError:
        pass  # a log on a full disk: nothing better to do with the line


class Complaints:
    """One log line per kind of failure every COMPLAINT_SECONDS, with how many were left out."""

    def __init__(self, clock=time.monotonic):
        self.clock = clock
        self.last = {}
        self.lock = threading.Lock()

    def __call__(self, kind, message):
        with self.lock:
            when, quiet = self.last.get(kind, (None, 0))
            now = self.clock()
            if when is not None and now - when < COMPLAINT_SECONDS:
                self.last[kind] = (when, quiet + 1)
                return False
            self.last[kind] = (now, 0)
        log(message + (f" ({quiet} more like it)" if quiet else ""))
        return True


def load_secret(path):
    """The signing key: read, or made once with mode 0600 (two processes starting together
    end with the same one)."""
    try:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    except FileExistsError:
        for _ in range(50):
            with open(path, "rb") as f:
                key = f.read().strip()
            if len(key) >= 32:
                return key
            time.sleep(0.1)
        raise SystemExit(f"leaderboard: {path}: the secret is too short or empty")
    key = secrets.token_hex(32).encode()
    with os.fdopen(fd, "wb") as f:
        f.write(key + b"\n")
    return key


class Tokens:
    """A token is its issue time, a nonce and a MAC over both: 48 hex digits."""

    def __init__(self, key):
        self.key = key

    def _mac(self, body):
        return hmac.new(self.key, body.encode(), hashlib.sha256).hexdigest()[:24]

    def issue(self, now):
        body = f"{now:08x}{secrets.token_hex(8)}"
        return body + self._mac(body)

    def check(self, token, now, lifetime=TOKEN_LIFETIME):
        """'' when good, else why not."""
        if len(token) != 48 or any(c not in "0123456789abcdef" for c in token):
            return "unknown token"
        if not hmac.compare_digest(self._mac(token[:24]), token[24:]):
            return "unknown token"
        issued = int(token[:8], 16)
        if now - issued > lifetime or issued - now > 60:
            return "expired token"
        return ""


class RateLimit:
    """A bucket per client address: `per_minute` requests a minute, bursts of `burst`. Kept
    in each web process; the proxy's own limits hold across them."""

    def __init__(self, per_minute, burst=None, clock=time.monotonic):
        self.rate = per_minute / 60.0
        self.burst = burst or max(1, per_minute // 2)
        self.clock = clock
        self.buckets = {}

    def allow(self, client):
        if self.rate <= 0:
            return True
        now = self.clock()
        level, then = self.buckets.get(client, (self.burst, now))
        level = min(self.burst, level + (now - then) * self.rate)
        if len(self.buckets) > 100000:
            self.buckets.clear()  # a flood of addresses costs them their history, not memory
        if level < 1:
            self.buckets[client] = (level, now)
            return False
        self.buckets[client] = (level - 1, now)
        return True


def query_words(query):
    """"version&prg=Zarkovex" -> {"version": "", "prg": "Zarkovex"}; None when a key repeats."""
    words = {}
    for part in query.split("&"):
        if not part:
            continue
        key, _, value = part.partition("=")
        key = unquote_plus(key)
        if key in words:
            return None
        words[key] = unquote_plus(value)
    return words


def logged_request(environ):
    """The request as the access log shows it: tokens and result messages left out."""
    words = []
    for part in environ.get("QUERY_STRING", "").split("&"):
        key, sep, value = part.partition("=")
        if key in ("p", "inf"):
            value = f"<{len(value)}>"
        words.append(key + sep + value)
    query = "&".join(words)
    return (f"{environ.get('REQUEST_METHOD', 'GET')} {environ.get('PATH_INFO', '')}"
            + (f"?{query}" if query else ""))[:300]


def language(words, environ):
    asked = words.get("lang")
    if asked in TEXTS:
        return asked
    for part in environ.get("HTTP_ACCEPT_LANGUAGE", "").split(","):
        code = part.split(";")[0].strip().lower()[:2]
        if code in TEXTS:
            return code
    return "ru"


def since(table, now):
    """The first second of today's or this week's table (UTC), None for the others."""
    day = now - now % 86400
    if table == "today":
        return day
    if table == "week":
        return day - time.gmtime(now).tm_wday * 86400
    return None


class App:
    def __init__(self, store, key, clock=time.time, rate_per_minute=0, trusted_proxies=(),
                 access_log=True, web=None, look=None):
        self.store = store
        self.web = web  # a webfiles.WebFolder served under /play/, or None
        self.look = look  # a look.Look served under /look/, or None: the page's plain look
        self.tokens = Tokens(key)
        self.clock = clock
        self.limits = RateLimit(rate_per_minute)
        self.trusted = set(trusted_proxies)
        self.access_log = access_log
        self.complain = Complaints()
        self.page_slots = threading.BoundedSemaphore(PAGE_SLOTS)

    def client(self, environ):
        """The client's address: the proxy's forwarded one when the peer is a trusted proxy."""
        peer = environ.get("REMOTE_ADDR", "")
        forwarded = environ.get("HTTP_X_FORWARDED_FOR", "")
        if peer in self.trusted and forwarded:
            return forwarded.split(",")[-1].strip()[:64]
        return peer

    def __call__(self, environ, start_response):
        started = time.monotonic()
        client = self.client(environ)
        headers = []
        path = environ.get("PATH_INFO", "")
        files = self.web if (path + "/").startswith(PLAY) else (
            self.look if path.startswith(LOOK) else None)
        if files is not None:
            if path + "/" == PLAY:
                status, headers, body = "301 Moved Permanently", [("Location", "play/")], b""
            else:
                try:
                    status, headers, body = files.answer(environ)
                except Exception as error:  # a file unreadable or memory short: this reply only
                    self.complain(type(error).__name__, f"error: {error!r}")
                    status, headers, body = "500 Internal Server Error", [], b"error\n"
            start_response(status, headers + [("X-Content-Type-Options", "nosniff")])
            self.logged(started, client, environ, status)
            return [body]
        try:
            status, body, kind = self.answer(environ, client)
        except self.store.Unavailable as error:
            self.complain("database", f"the database is unavailable: {error!r}")
            status, body, kind = "503 Service Unavailable", "try again later\n", None
            headers.append(("Retry-After", "5"))
        except Exception as error:  # a bad request or a full disk never takes the service down
            self.complain(type(error).__name__, f"error: {error!r}")
            status, body, kind = "500 Internal Server Error", "error\n", None
        if isinstance(body, str):
            body = body.encode("utf-8")
        start_response(status, [("Content-Type", kind or "text/plain; charset=utf-8"),
                                ("Content-Length", str(len(body))),
                                ("Cache-Control", "no-store"),
                                ("X-Content-Type-Options", "nosniff")] + headers)
        self.logged(started, client, environ, status)
        return [body]

    def logged(self, started, client, environ, status):
        if self.access_log:
            stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
            log(f"{stamp} {client} \"{logged_request(environ)}\" {status.split()[0]} "
                f"{(time.monotonic() - started) * 1000:.1f}ms")

    def answer(self, environ, client):
        path = environ.get("PATH_INFO", "")
        query = environ.get("QUERY_STRING", "")
        if len(path) + len(query) > MAX_QUERY:
            return "414 URI Too Long", "request too long\n", None
        if path == "/health":
            health = self.store.health(int(self.clock()))
            return "200 OK", f"ok queue={health['queue']}\n", None
        if path == "/metrics":
            from .metrics import exposition
            body, kind = exposition(self.store, int(self.clock()))
            return "200 OK", body, kind
        if path != SCRIPT:
            return "404 Not Found", "not found\n", None
        words = query_words(query)
        if words is None or words.get("prg") != PROGRAM:
            return "400 Bad Request", "bad request\n", None
        method = environ.get("REQUEST_METHOD", "GET")
        now = int(self.clock())
        limited = ("replay" in words or "version" in words or "hs" in words)
        if limited and not self.limits.allow(client):
            return "429 Too Many Requests", "too many requests\n", None
        if "replay" in words:
            if method != "POST":
                return "405 Method Not Allowed", "post the replay\n", None
            return self.replay(environ, words, now)
        if method not in ("GET", "HEAD"):
            return "405 Method Not Allowed", "method not allowed\n", None
        if "version" in words:
            return "200 OK", f"OK|{PROGRAM}|1.0|{now}|{self.tokens.issue(now)}|", None
        if "hs" in words:
            return self.result(words, now)
        if "verdict" in words:
            verdict = self.store.verdict_of(words.get("p", ""))
            return ("200 OK", f"OK|{verdict}|", None) if verdict else ("404 Not Found", "none\n", None)
        if "watch" in words:
            return self.watch(words)
        if "top" in words:
            return self.top(words, now)
        if "show" in words:
            with self.page_slots:
                return self.page(words, environ, now)
        return "400 Bad Request", "bad request\n", None

    def result(self, words, now):
        code = words.get("inf", "")
        if not code or len(code) > MAX_ENCODED or any(c not in SYMBOL for c in code):
            return "400 Bad Request", "bad message\n", None
        result = parse_message(decode_line(code))
        if result is None:
            return "400 Bad Request", "bad message\n", None
        why = self.tokens.check(result["token"], now)
        if why:
            return "403 Forbidden", why + "\n", None
        if not self.store.add_result(clean(result["name"]), result["score"], clean(result["add"]),
                                     result["token"], now):
            return "403 Forbidden", "token already used\n", None
        log(f"stored {result['name']!r} {result['score']}")
        return "200 OK", "OK", None

    def replay(self, environ, words, now):
        token = words.get("p", "")
        why = self.tokens.check(token, now, TOKEN_LIFETIME + REPLAY_GRACE)
        if why:
            return "403 Forbidden", why + "\n", None
        try:
            length = int(environ.get("CONTENT_LENGTH") or "-1")
        except ValueError:
            length = -1
        if length < 0:
            return "411 Length Required", "length required\n", None
        if length > MAX_REPLAY:
            # The result stays, marked: its replay cannot be judged.
            self.store.attach_replay(token, b"", now, verdict=Verdict.OVERSIZED)
            return "413 Payload Too Large", "replay too large\n", None
        body = environ["wsgi.input"].read(length)
        if len(body) != length:
            return "400 Bad Request", "replay cut short\n", None
        state = self.store.attach_replay(token, body, now)
        if state == "unknown":
            return "403 Forbidden", "no result with this token\n", None
        if state == "already":
            return "409 Conflict", "replay already sent\n", None
        if state is Verdict.DUPLICATE:
            return "409 Conflict", "this replay came with another result\n", None
        log(f"replay queued ({length} bytes)")
        return "200 OK", "OK", None

    def watch(self, words):
        """A ranked result's replay as the game's replay viewer reads it."""
        try:
            result_id = int(words.get("watch", ""))
        except ValueError:
            return "400 Bad Request", "bad request\n", None
        body = self.store.public_replay(result_id)
        if body is None:
            return "404 Not Found", "no such replay\n", None
        return "200 OK", body, "text/plain; charset=us-ascii"

    def top(self, words, now):
        """The ten best ranked results of a period (&table=week|today, else all time) for the
        game's own table: "OK", then one line each, place|name|score|replay id, the name in the
        game's Windows-1251, percent-encoded."""
        table = words.get("table", "all")
        if table not in TOP_TABLES:
            return "400 Bad Request", "unknown table\n", None
        _, _, rows, _, _ = self.store.view(0, since(table, now), 1, TOP_ROWS)
        lines = ["OK"]
        for place, (result_id, name, score, _add, _when) in enumerate(rows, 1):
            game_name = name.encode("cp1251", "replace")
            lines.append(f"{place}|{quote(game_name, safe='')}|{score}|{result_id}")
        return "200 OK", "\n".join(lines) + "\n", "text/plain; charset=us-ascii"

    def page(self, words, environ, now):
        lang = language(words, environ)
        table = words.get("table", "all")
        if table not in TABLES:
            table = "all"
        try:
            page = int(words.get("page", "1"))
        except ValueError:
            page = 1
        page = min(max(page, 1), MAX_PAGE)
        asked = words.get("name")
        if asked is not None:
            asked = asked.strip()[:MAX_RANK_NAME]
        start = since(table, now)
        kind = 1 if table == "players" else 0
        total, page, rows, found, waiting = self.store.view(
            kind, start, page, PAGE_ROWS, asked or None, jump="page" not in words)
        offset = (page - 1) * PAGE_ROWS
        pages = max(1, -(-total // PAGE_ROWS))

        def link(**change):
            state = {"table": table, "lang": lang, "page": page, "name": asked}
            state.update(change)
            out = f"{SCRIPT}?prg={PROGRAM}&show&type=0"
            for key, value in state.items():
                if value is not None and not (key == "table" and value == "all"):
                    out += f"&{key}={quote(str(value))}"
            return out

        shown = []
        mine = False
        for place, (result_id, name, score, add, when) in enumerate(rows, offset + 1):
            me = bool(found) and place == found[0]
            mine = mine or me
            shown.append({"place": place, "name": printable(name), "score": score,
                          "add": printable(add), "me": me,
                          "when": time.strftime("%Y-%m-%d %H:%M", time.gmtime(when)),
                          "watch": f"{SCRIPT}?prg={PROGRAM}&watch={result_id}"})
        body = TEMPLATES.get_template("table.html").render(
            lang=lang, t=TEXTS[lang], table=table, link=link, script=SCRIPT, program=PROGRAM,
            asked=printable(asked) if asked is not None else None, found=found, total=total,
            waiting=waiting, rows=shown, page=page, pages=pages, mine=mine,
            play=self.web is not None, look=self.look.has if self.look else lambda name: False,
            unicode_range=UNICODE_RANGE)
        return "200 OK", body, "text/html; charset=utf-8"

