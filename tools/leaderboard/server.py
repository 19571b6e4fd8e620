#!/usr/bin/env python3
"""A leaderboard service for Zvezdolom results, standard library only.

GET /cgi/version.pl?version&prg=Zarkovex        -> "OK|<service>|<version>|<time>|<token>|"
GET /cgi/version.pl?hs&prg=Zarkovex&inf=<code>  -> "OK" when the result was stored
GET /cgi/version.pl?prg=Zarkovex&show&type=0    -> the world table as an HTML page

A token is good for one result and for an hour. The result message travels through the game's
5-bit text codec (the same one as Config.cfg); names and texts are Windows-1251.
"""

import argparse
import html
import secrets
import sqlite3
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote_plus

ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
SYMBOL = {c: v for v, c in enumerate(ALPHABET)}
PROGRAM = "Zarkovex"
SCRIPT = "/cgi/version.pl"
MAX_REQUEST_LINE = 8192
MAX_ENCODED = 4096
MAX_NAME = 64
MAX_ADD = 256
TOKEN_LIFETIME = 3600
MAX_TOKENS = 10000
TABLE_ROWS = 100


def encode_text(data: bytes) -> str:
    """Bytes to symbols, as the game encodes: 8 bits a byte, zero bits in front to a multiple of 5."""
    bits = "".join(format(b, "08b") for b in data)
    bits = "0" * (-len(bits) % 5) + bits
    return "".join(ALPHABET[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5))


def decode_line(line: str) -> bytes:
    """Symbols to bytes; characters outside the alphabet count for nothing."""
    bits = "".join(format(SYMBOL[c], "05b") for c in line if c in SYMBOL)
    bits = "0" * (-len(bits) % 8) + bits
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def parse_message(message: bytes):
    """The fields of a result message ("type=0|name=...|score=...|..."), or None."""
    fields = {}
    for part in message.split(b"|"):
        key, sep, value = part.partition(b"=")
        if not sep:
            return None
        name = key.decode("ascii", "replace")
        if name in fields:
            return None
        fields[name] = value
    for key in ("type", "name", "score", "key", "p", "add", "z"):
        if key not in fields:
            return None
    if fields["type"] != b"0" or fields["key"] != b"X" or fields["z"].strip(b"0"):
        return None
    score = fields["score"]
    if not score or len(score) > 10 or not score.isdigit() or int(score) > 2**31 - 1:
        return None
    name = fields["name"].rstrip(b"%")
    add = fields["add"].rstrip(b"%")
    if not name or len(name) > MAX_NAME or len(add) > MAX_ADD:
        return None
    return {
        "name": name.decode("cp1251", "replace"),
        "score": int(score),
        "add": add.decode("cp1251", "replace"),
        "token": fields["p"].decode("ascii", "replace"),
    }


class Board:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, check_same_thread=False)
        self.db.execute(
            "CREATE TABLE IF NOT EXISTS results (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
            " score INTEGER NOT NULL, add_info TEXT NOT NULL, time INTEGER NOT NULL)")
        self.db.commit()
        self.tokens = {}

    def issue_token(self):
        token = secrets.token_hex(16)
        now = time.time()
        with self.lock:
            for old in [t for t, at in self.tokens.items() if now - at > TOKEN_LIFETIME]:
                del self.tokens[old]
            if len(self.tokens) >= MAX_TOKENS:
                del self.tokens[min(self.tokens, key=self.tokens.get)]
            self.tokens[token] = now
        return token

    def take_token(self, token):
        with self.lock:
            issued = self.tokens.pop(token, None)
        return issued is not None and time.time() - issued <= TOKEN_LIFETIME

    def store(self, result):
        with self.lock:
            self.db.execute("INSERT INTO results (name, score, add_info, time) VALUES (?, ?, ?, ?)",
                            (result["name"], result["score"], result["add"], int(time.time())))
            self.db.commit()

    def best(self):
        with self.lock:
            return self.db.execute(
                "SELECT name, score, add_info, time FROM results ORDER BY score DESC, id ASC"
                " LIMIT ?", (TABLE_ROWS,)).fetchall()


def table_page(rows):
    lines = [
        "<!DOCTYPE html>", "<html lang=\"ru\"><head><meta charset=\"utf-8\">",
        "<title>Звездолом — мировая таблица</title>",
        "<style>body{font-family:sans-serif;background:#0b1030;color:#e8ecff;margin:2em}"
        "table{border-collapse:collapse}td,th{padding:.3em 1em;border-bottom:1px solid #334}"
        "th{text-align:left;color:#9cf}td.n{text-align:right}</style></head><body>",
        "<h1>Звездолом — мировая таблица</h1>",
        "<table><tr><th>#</th><th>Имя</th><th>Очки</th><th>Дополнительно</th><th>Время (UTC)</th></tr>",
    ]
    for place, (name, score, add, when) in enumerate(rows, 1):
        stamp = time.strftime("%Y-%m-%d %H:%M", time.gmtime(when))
        lines.append(f"<tr><td class=\"n\">{place}</td><td>{html.escape(name)}</td>"
                     f"<td class=\"n\">{score}</td><td>{html.escape(add)}</td><td>{stamp}</td></tr>")
    if not rows:
        lines.append("<tr><td colspan=\"5\">Результатов пока нет.</td></tr>")
    lines += ["</table></body></html>", ""]
    return "\n".join(lines).encode("utf-8")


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


class Handler(BaseHTTPRequestHandler):
    server_version = "ZvezdolomLeaderboard/1"
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        sys.stderr.write("leaderboard: %s %s\n" % (self.address_string(), fmt % args))

    def reply(self, status, body, kind="text/plain; charset=utf-8"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            self.answer()
        except (ConnectionError, TimeoutError):
            pass
        except Exception as error:  # a bad request never takes the service down
            self.log_message("error: %r", error)
            try:
                self.reply(500, "error\n")
            except OSError:
                pass

    def answer(self):
        if len(self.path) > MAX_REQUEST_LINE:
            return self.reply(414, "request too long\n")
        path, _, query = self.path.partition("?")
        if path != SCRIPT:
            return self.reply(404, "not found\n")
        words = query_words(query)
        if words is None or words.get("prg") != PROGRAM:
            return self.reply(400, "bad request\n")
        board = self.server.board
        if "version" in words:
            return self.reply(200, f"OK|{PROGRAM}|1.0|{int(time.time())}|{board.issue_token()}|")
        if "hs" in words:
            code = words.get("inf", "")
            if not code or len(code) > MAX_ENCODED or any(c not in SYMBOL for c in code):
                return self.reply(400, "bad message\n")
            result = parse_message(decode_line(code))
            if result is None:
                return self.reply(400, "bad message\n")
            if not board.take_token(result["token"]):
                return self.reply(403, "unknown token\n")
            board.store(result)
            self.log_message("stored %r %d", result["name"], result["score"])
            return self.reply(200, "OK")
        if "show" in words:
            return self.reply(200, table_page(board.best()), "text/html; charset=utf-8")
        return self.reply(400, "bad request\n")


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def main(argv=None):
    parser = argparse.ArgumentParser(description="Zvezdolom leaderboard service")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--db", default="scores.sqlite")
    args = parser.parse_args(argv)
    server = Server((args.host, args.port), Handler)
    # Slow or silent clients lose their connection instead of holding a thread for good.
    Handler.timeout = 10
    server.board = Board(args.db)
    host, port = server.server_address[:2]
    print(f"leaderboard: serving http://{host}:{port}/ (database {args.db})", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
