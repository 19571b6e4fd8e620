"""The queue and the table in the Prometheus text format, read from the database on each
scrape, so every web process answers for the whole service."""

from prometheus_client import CONTENT_TYPE_LATEST, CollectorRegistry, generate_latest
from prometheus_client.core import CounterMetricFamily, GaugeMetricFamily

from .verdicts import Verdict


class _Table:
    def __init__(self, store, now):
        self.store, self.now = store, now

    def collect(self):
        health = self.store.health(self.now)
        results = GaugeMetricFamily("zvezdolom_results", "Stored results by verdict",
                                    labels=["verdict"])
        for verdict in Verdict:
            results.add_metric([verdict.value], health["verdicts"].get(verdict.value, 0))
        yield results
        yield GaugeMetricFamily("zvezdolom_queue_depth", "Replays waiting for or in a check",
                                value=health["queue"])
        yield GaugeMetricFamily("zvezdolom_queue_running", "Replays being checked now",
                                value=health["running"])
        yield GaugeMetricFamily("zvezdolom_queue_oldest_seconds",
                                "Age of the oldest replay still waiting", value=health["oldest_seconds"])
        seconds = CounterMetricFamily("zvezdolom_verify_seconds", "Wall seconds of judged checks")
        seconds.add_metric([], health["verify_seconds"])
        yield seconds
        yield CounterMetricFamily("zvezdolom_verify_jobs", "Judged checks",
                                  value=health["verified_jobs"])


def exposition(store, now):
    registry = CollectorRegistry(auto_describe=False)
    registry.register(_Table(store, now))
    return generate_latest(registry), CONTENT_TYPE_LATEST
