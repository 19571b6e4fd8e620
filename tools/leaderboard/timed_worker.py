"""gunicorn's gevent worker with a limit on the whole exchange, slow headers included: a client
that drips loses its connection, and its slot, when the time is up."""

import gevent
from gunicorn import util
from gunicorn.http.errors import LimitRequestLine
from gunicorn.workers.ggevent import GeventWorker

DEFAULT_SECONDS = 10.0


class TimedWorker(GeventWorker):
    def handle(self, listener, client, addr):
        seconds = float(self.cfg.env.get("ZV_REQUEST_SECONDS", DEFAULT_SECONDS))
        try:
            with gevent.Timeout(seconds, False):
                super().handle(listener, client, addr)
        finally:
            client.close()

    def handle_error(self, req, client, addr, exc):
        # An overlong request line is answered as the service always has: 414.
        if isinstance(exc, LimitRequestLine):
            try:
                util.write_error(client, 414, "URI Too Long", "request too long")
            except OSError:
                pass
            return
        super().handle_error(req, client, addr, exc)
