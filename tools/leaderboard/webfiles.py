"""The web edition's files under /play/: a folder served as it is, each file with its type,
compressed once (brotli, gzip) for the clients that take it, with validators for a 304, and the
cross-origin isolation the game's threads need. Nothing outside the folder is reachable: no
"..", no symlink leading out of it."""

import email.utils
import gzip
import hashlib
import os
import stat
import threading

try:
    import brotli  # python3-brotli; without it gzip alone
except ImportError:
    brotli = None

PREFIX = "/play/"
# A page of the web edition has this long to be sent: the game's data is tens of megabytes,
# more than a slow line carries in the service's request time.
DOWNLOAD_SECONDS = 300

TYPES = {
    ".html": "text/html; charset=utf-8", ".htm": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".css": "text/css; charset=utf-8", ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png", ".ico": "image/x-icon", ".svg": "image/svg+xml",
    ".replay": "text/plain; charset=us-ascii", ".woff2": "font/woff2", ".woff": "font/woff",
}
# Kinds that shrink: the others (pictures) are compressed already.
COMPRESSIBLE = {".html", ".htm", ".js", ".mjs", ".wasm", ".data", ".css", ".json", ".txt",
                ".svg", ".replay"}
# A compressed copy is kept only when it saves at least this share of the file.
MIN_SAVING = 0.02
ISOLATION = [("Cross-Origin-Opener-Policy", "same-origin"),
             ("Cross-Origin-Embedder-Policy", "require-corp"),
             ("Cross-Origin-Resource-Policy", "same-origin")]


class Entry:
    """One file as served: its bytes, their compressed copies and validators."""

    def __init__(self, path, identity, data):
        self.identity = identity
        extension = os.path.splitext(path)[1].lower()
        self.kind = TYPES.get(extension, "application/octet-stream")
        digest = hashlib.sha256(data).hexdigest()[:32]
        self.last_modified = email.utils.formatdate(identity[2] / 1e9, usegmt=True)
        self.bodies = {"identity": (data, f'"{digest}"')}
        if extension in COMPRESSIBLE and data:
            copies = [("gzip", lambda b: gzip.compress(b, 9, mtime=0))]
            if brotli is not None:
                # Quality 11 takes tens of seconds on the game's data for a few per cent.
                copies.insert(0, ("br", lambda b: brotli.compress(b, quality=9)))
            for coding, compress in copies:
                packed = compress(data)
                if len(packed) <= len(data) * (1 - MIN_SAVING):
                    # Another representation, another strong validator.
                    self.bodies[coding] = (packed, f'"{digest}-{coding}"')


def accepted_codings(header):
    """The content codings an Accept-Encoding header takes, e.g. {"gzip", "br"}."""
    taken, refused, anything = set(), set(), False
    for part in header.split(","):
        coding, _, params = part.strip().partition(";")
        coding = coding.strip().lower()
        quality = 1.0
        for param in params.split(";"):
            name, _, value = param.strip().partition("=")
            if name.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if not coding:
            continue
        if coding == "*":
            anything = quality > 0
        elif quality > 0:
            taken.add(coding)
        else:
            refused.add(coding)
    if anything:
        taken |= {"br", "gzip"} - refused
    return taken


def not_modified(environ, etag, last_modified):
    """True when the client's copy is the one it would get (If-None-Match, else
    If-Modified-Since)."""
    asked = environ.get("HTTP_IF_NONE_MATCH")
    if asked is not None:
        tags = [tag.strip() for tag in asked.split(",")]
        return "*" in tags or any(tag.removeprefix("W/") == etag for tag in tags)
    since = environ.get("HTTP_IF_MODIFIED_SINCE")
    if since:
        try:
            return (email.utils.parsedate_to_datetime(since)
                    >= email.utils.parsedate_to_datetime(last_modified))
        except (TypeError, ValueError):
            return False
    return False


class WebFolder:
    def __init__(self, folder):
        self.root = os.path.realpath(folder)
        if not os.path.isdir(self.root):
            raise SystemExit(f"leaderboard: --web {folder}: not a folder")
        if not os.path.isfile(os.path.join(self.root, "index.html")):
            raise SystemExit(f"leaderboard: --web {folder}: no index.html (bash scripts/web "
                             "writes build/web/)")
        self.entries = {}
        self.lock = threading.Lock()
        # Compressed once here, before the web processes start (they share it).
        for where, _, names in os.walk(self.root):
            for name in names:
                self.lookup(os.path.join(where, name))

    def resolve(self, path):
        """The real path of a request's file inside the folder, or None."""
        relative = path[len(PREFIX):]
        parts = relative.split("/")
        if any(part in (".", "..") or "\\" in part or "\0" in part for part in parts):
            return None
        if relative == "" or relative.endswith("/"):
            relative += "index.html"
        real = os.path.realpath(os.path.join(self.root, relative))
        if os.path.commonpath([self.root, real]) != self.root:
            return None
        return real

    def lookup(self, real):
        """The file's entry, read again when it changed on disk; None when it is no regular file."""
        try:
            fd = os.open(real, os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC)
        except OSError:
            return None
        try:
            info = os.fstat(fd)
            if not stat.S_ISREG(info.st_mode):
                return None
            identity = (info.st_dev, info.st_ino, info.st_mtime_ns, info.st_size)
            entry = self.entries.get(real)
            if entry is not None and entry.identity == identity:
                return entry
            with os.fdopen(os.dup(fd), "rb") as stream:
                data = stream.read()
        finally:
            os.close(fd)
        entry = Entry(real, identity, data)
        with self.lock:
            self.entries[real] = entry
        return entry

    def answer(self, environ):
        """(status, headers, body) for a request whose path begins with /play/."""
        method = environ.get("REQUEST_METHOD", "GET")
        if method not in ("GET", "HEAD"):
            return "405 Method Not Allowed", [("Allow", "GET, HEAD")], b"method not allowed\n"
        real = self.resolve(environ.get("PATH_INFO", ""))
        entry = self.lookup(real) if real else None
        if entry is None:
            return "404 Not Found", [], b"not found\n"
        return answer_entry(environ, entry)


def answer_entry(environ, entry):
    """(status, headers, body) of a GET or HEAD of one file: the coding the client takes, a 304
    when its copy is current."""
    taken = accepted_codings(environ.get("HTTP_ACCEPT_ENCODING", ""))
    coding = next((c for c in ("br", "gzip") if c in taken and c in entry.bodies), "identity")
    body, etag = entry.bodies[coding]
    headers = [("ETag", etag), ("Last-Modified", entry.last_modified),
               ("Cache-Control", "no-cache"), ("Vary", "Accept-Encoding")] + ISOLATION
    if not_modified(environ, etag, entry.last_modified):
        return "304 Not Modified", headers, b""
    headers += [("Content-Type", entry.kind), ("Content-Length", str(len(body)))]
    if coding != "identity":
        headers.append(("Content-Encoding", coding))
    return "200 OK", headers, b"" if environ.get("REQUEST_METHOD", "GET") == "HEAD" else body
