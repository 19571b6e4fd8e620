"""gunicorn's gevent worker with two limits on a connection, slow headers included:
- a request has ZV_REQUEST_SECONDS from its first byte to its last reply byte (a file of the
  web edition, webfiles.DOWNLOAD_SECONDS once its request has come);
- a kept-alive connection may wait `keepalive` seconds for the next request's first byte.
A client that drips loses its connection, and its slot, when either is up; one that sends many
quick requests over one connection keeps it for as long as it keeps them coming."""

import errno
import socket

import gevent
from gevent.socket import wait_read
from gevent.threadpool import ThreadPool
from gunicorn import http, util
from gunicorn.http.errors import LimitRequestLine, NoMoreData
from gunicorn.workers.ggevent import GeventWorker

from .webfiles import DOWNLOAD_SECONDS, PREFIX

DEFAULT_SECONDS = 10.0
BUSY = (b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\nRetry-After: 2\r\n"
        b"Connection: close\r\n\r\nbusy\n")


class TimedWorker(GeventWorker):
    active = 0
    # Connections waiting for a request's first byte, oldest first: the ones to let go when a
    # new client comes over the limit.
    idle = {}

    def handle(self, listener, client, addr):
        limit = int(self.cfg.env.get("ZV_MAX_CONNECTIONS", "1000"))
        if TimedWorker.active >= limit and TimedWorker.idle:
            # The oldest idle connection makes room (it leaves at the loop's next turn).
            oldest = next(iter(TimedWorker.idle))
            TimedWorker.idle.pop(oldest).kill(block=False)
        elif TimedWorker.active >= limit:
            # Every connection busy: the new one is answered at once, not left in the backlog
            # for the game's whole time-out.
            try:
                client.sendall(BUSY)
            except OSError:
                pass
            util.close(client)
            return
        TimedWorker.active += 1
        try:
            self.serve_connection(listener, client, addr)
        finally:
            TimedWorker.active -= 1

    def serve_connection(self, listener, client, addr):
        seconds = float(self.cfg.env.get("ZV_REQUEST_SECONDS", DEFAULT_SECONDS))
        idle = self.cfg.keepalive or seconds
        req = None
        try:
            client.setblocking(1)
            parser = http.RequestParser(self.cfg, client, addr)
            name = listener.getsockname()
            while True:
                req = None
                # The next request is awaited through the event loop even when it is there
                # already: the worker's other connections take their turn first. Otherwise a
                # busy kept-alive client is served request after request while they wait.
                if buffered(parser):
                    gevent.sleep(0)
                else:
                    TimedWorker.idle[client] = gevent.getcurrent()
                    try:
                        if not arrives(client, idle):
                            break
                    finally:
                        TimedWorker.idle.pop(client, None)
                limit = gevent.Timeout(seconds)
                limit.start()
                try:
                    req = next(parser)
                    if req.path.startswith(PREFIX):
                        # The web edition's files: its request arrived in time; their
                        # sending may take a slow line longer.
                        limit.close()
                        limit = gevent.Timeout(DOWNLOAD_SECONDS)
                        limit.start()
                    # False: the application took the socket over. A reply that closes the
                    # connection raises StopIteration.
                    keep = self.handle_request(name, req, client, addr) is not False
                    # What the application left of the body still belongs to this request.
                    while keep and req.body.read(8192):
                        pass
                except gevent.Timeout as fired:
                    if fired is not limit:
                        raise
                    break
                finally:
                    limit.close()
                if not keep:
                    break
        except (StopIteration, NoMoreData):
            pass  # the client is done, or a reply asked to close
        except OSError as error:
            if error.errno not in (errno.EPIPE, errno.ECONNRESET, errno.ENOTCONN):
                self.log.exception("Socket error processing request.")
        except Exception as error:
            self.handle_error(req, client, addr, error)
        finally:
            util.close(client)

    def handle_error(self, req, client, addr, exc):
        # An overlong request line is answered as the service always has: 414.
        if isinstance(exc, LimitRequestLine):
            try:
                util.write_error(client, 414, "URI Too Long", "request too long")
            except OSError:
                pass
            return
        super().handle_error(req, client, addr, exc)


def buffered(parser):
    """Bytes of a pipelined request already read from the socket."""
    parser.unreader.buf.seek(0, 2)
    return parser.unreader.buf.tell() > 0


def arrives(client, seconds):
    """True when the client sends something (or hangs up) within `seconds`."""
    try:
        wait_read(client.fileno(), timeout=seconds, timeout_exc=socket.timeout)
        return True
    except socket.timeout:
        return False


class InThread:
    """A store whose calls run in a thread of their own. SQLite works in blocking C calls: in
    the worker's event loop a rank lookup or a deep page at 200 000 rows (tens of ms) would stop
    every other connection of the worker meanwhile. One thread, as the store has one connection."""

    def __init__(self, store):
        self._store = store
        self._pool = ThreadPool(1)

    def __getattr__(self, name):
        method = getattr(self._store, name)
        if not callable(method):
            return method
        return lambda *args, **kwargs: self._pool.apply(method, args, kwargs)
