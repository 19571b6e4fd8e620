"""The world table as a WSGI application: the game's three requests, the replay upload and the
page. Storage is a store.Store; tokens are signed, so any number of processes share them
through nothing but the secret and the database.
"""

import hashlib
import hmac
import html
import os
import secrets
import sys
import time
import unicodedata
from urllib.parse import quote, unquote_plus

from codec import MAX_ENCODED, PROGRAM, SCRIPT, SYMBOL, decode_line, parse_message

TOKEN_LIFETIME = 3600
# A replay may follow its result by a while on a slow line.
REPLAY_GRACE = 600
MAX_REPLAY = 1 << 20
MAX_QUERY = 8192
PAGE_ROWS = 50
MAX_PAGE = 100000
MAX_RANK_NAME = 64
# Counting every row costs as much as the table is long: the page's total may be this old.
TOTAL_SECONDS = 10

VERDICTS = {
    "none": ("–", "без повтора"),
    "verified": ("✔", "проверен повтором"),
    "queued": ("…", "ждёт проверки"),
    "mismatch": ("✘", "повтор не сошёлся"),
    "damaged": ("✘", "повтор испорчен"),
    "oversized": ("✘", "повтор слишком велик"),
    "other-rules": ("?", "повтор другой версии"),
    "failed": ("?", "проверка не удалась"),
}


def printable(text):
    """Text with control and other unprintable characters written as escapes."""
    return "".join(c if c.isprintable() else repr(c)[1:-1] for c in text)


def clean(text):
    """A name or text as stored: control characters (NUL and ESC among them, which a database
    may refuse and a terminal obeys) become U+FFFD."""
    return "".join("\ufffd" if unicodedata.category(c) == "Cc" else c for c in text)


def log(message):
    sys.stderr.write("leaderboard: " + printable(message) + "\n")
    sys.stderr.flush()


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


STYLE = """
body{font-family:sans-serif;background:#0b1030;color:#e8ecff;margin:0;padding:1em}
h1{font-size:1.4em;margin:.2em 0 .6em}
table{border-collapse:collapse;width:100%;max-width:56em}
td,th{padding:.35em .5em;border-bottom:1px solid #334;text-align:left;overflow-wrap:anywhere}
th{color:#9cf}td.n{text-align:right;white-space:nowrap}
tr.me{background:#243070}
.v{color:#6e6}.x{color:#f77}.q{color:#cc8}
form{margin:.8em 0}input{font-size:1em;padding:.3em;max-width:60%}
button{font-size:1em;padding:.3em .8em}
nav{margin:1em 0;display:flex;gap:1em;flex-wrap:wrap}a{color:#9cf}
.rank{margin:.5em 0;font-weight:bold}
@media (max-width:600px){.add,.when{display:none}body{padding:.5em}}
"""


def table_page(rows, first_place, page, pages, total, asked=None, found=None):
    """The page of the table that starts at `first_place`; `asked` is a name looked up, `found`
    its (place, score) or None."""
    title = "Звездолом — мировая таблица"
    out = ["<!DOCTYPE html>", "<html lang=\"ru\"><head><meta charset=\"utf-8\">",
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
           f"<title>{title}</title><style>{STYLE}</style></head><body>", f"<h1>{title}</h1>",
           f"<form method=\"get\" action=\"{SCRIPT}\"><input type=\"hidden\" name=\"prg\" "
           f"value=\"{PROGRAM}\"><input type=\"hidden\" name=\"show\" value=\"\">"
           "<input type=\"hidden\" name=\"type\" value=\"0\">"
           "<input name=\"name\" placeholder=\"Имя игрока\" maxlength=\"64\" value=\""
           + html.escape(printable(asked or "")) + "\"> <button>Найти место</button></form>"]
    if asked is not None:
        shown = html.escape(printable(asked))
        if found:
            out.append(f"<p class=\"rank\">{shown}: место {found[0]}, очки {found[1]}</p>")
        else:
            out.append(f"<p class=\"rank\">{shown}: в таблице нет</p>")
    out.append(f"<p>Результатов: {total}</p>")
    out.append("<table><tr><th>#</th><th>Имя</th><th>Очки</th><th>Проверка</th>"
               "<th class=\"add\">Дополнительно</th><th class=\"when\">Время (UTC)</th></tr>")
    for place, (name, score, add, when, verdict) in enumerate(rows, first_place):
        mark, words = VERDICTS.get(verdict, ("", ""))
        kind = {"✔": "v", "✘": "x"}.get(mark, "q")
        stamp = time.strftime("%Y-%m-%d %H:%M", time.gmtime(when))
        me = " class=\"me\"" if asked is not None and name == asked else ""
        out.append(f"<tr{me}><td class=\"n\">{place}</td><td>{html.escape(printable(name))}</td>"
                   f"<td class=\"n\">{score}</td><td class=\"{kind}\" title=\"{words}\">"
                   f"{mark} {words}</td><td class=\"add\">{html.escape(printable(add))}</td>"
                   f"<td class=\"when\">{stamp}</td></tr>")
    if not rows:
        out.append("<tr><td colspan=\"6\">Результатов пока нет.</td></tr>")
    out.append("</table><nav>")
    link = f"{SCRIPT}?prg={PROGRAM}&amp;show&amp;type=0&amp;page="
    if page > 1:
        out.append(f"<a href=\"{link}1\">« В начало</a><a href=\"{link}{page - 1}\">‹ Выше</a>")
    out.append(f"<span>Страница {page} из {pages}</span>")
    if page < pages:
        out.append(f"<a href=\"{link}{page + 1}\">Ниже ›</a>")
    out += ["</nav></body></html>", ""]
    return "\n".join(out).encode("utf-8")


class App:
    def __init__(self, store, key, clock=time.time):
        self.store = store
        self.tokens = Tokens(key)
        self.clock = clock
        self.total = (0, -TOTAL_SECONDS)

    def __call__(self, environ, start_response):
        try:
            status, body, kind = self.answer(environ)
        except Exception as error:  # a bad request never takes the service down
            log(f"error: {error!r}")
            status, body, kind = "500 Internal Server Error", "error\n", None
        if isinstance(body, str):
            body = body.encode("utf-8")
        start_response(status, [("Content-Type", kind or "text/plain; charset=utf-8"),
                                ("Content-Length", str(len(body))),
                                ("Cache-Control", "no-store")])
        return [body]

    def answer(self, environ):
        path = environ.get("PATH_INFO", "")
        query = environ.get("QUERY_STRING", "")
        if len(path) + len(query) > MAX_QUERY:
            return "414 URI Too Long", "request too long\n", None
        if path != SCRIPT:
            return "404 Not Found", "not found\n", None
        words = query_words(query)
        if words is None or words.get("prg") != PROGRAM:
            return "400 Bad Request", "bad request\n", None
        method = environ.get("REQUEST_METHOD", "GET")
        now = int(self.clock())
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
        if "show" in words:
            return self.page(words)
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
            self.store.attach_replay(token, b"", now, verdict="oversized")
            return "413 Payload Too Large", "replay too large\n", None
        body = environ["wsgi.input"].read(length)
        if len(body) != length:
            return "400 Bad Request", "replay cut short\n", None
        state = self.store.attach_replay(token, body, now)
        if state == "unknown":
            return "403 Forbidden", "no result with this token\n", None
        if state == "already":
            return "409 Conflict", "replay already sent\n", None
        log(f"replay queued for token {token[:12]}… ({length} bytes)")
        return "200 OK", "OK", None

    def page(self, words):
        total, counted = self.total
        if time.monotonic() - counted >= TOTAL_SECONDS:
            total = self.store.count()
            self.total = (total, time.monotonic())
        pages = max(1, -(-total // PAGE_ROWS))
        try:
            page = int(words.get("page", "1"))
        except ValueError:
            page = 1
        page = min(max(page, 1), pages, MAX_PAGE)
        asked = words.get("name")
        found = None
        if asked is not None:
            asked = asked.strip()[:MAX_RANK_NAME]
            found = self.store.rank(asked) if asked else None
            if found and "page" not in words:
                page = (found[0] - 1) // PAGE_ROWS + 1
                pages = max(pages, page)
        rows = self.store.page((page - 1) * PAGE_ROWS, PAGE_ROWS)
        body = table_page(rows, (page - 1) * PAGE_ROWS + 1, page, pages, total, asked, found)
        return "200 OK", body, "text/html; charset=utf-8"
