"""What the service knows about a result's replay, as stored in `results.verdict`."""

import enum


class Verdict(str, enum.Enum):
    NONE = "none"                # no replay came
    QUEUED = "queued"            # waiting for a verifier
    VERIFIED = "verified"        # the replay scores what was claimed
    MISMATCH = "mismatch"        # it scores something else
    DAMAGED = "damaged"          # not a replay the runner reads
    OVERSIZED = "oversized"      # larger than the service takes
    OTHER_RULES = "other-rules"  # recorded under rules other than the service's game
    WRONG_LEVEL = "wrong-level"  # starts past level 1, which the game never records
    TOO_LONG = "too-long"        # beyond the tick bound, or ran out of its CPU budget
    DUPLICATE = "duplicate"      # the same replay body came already with another result
    FAILED = "failed"            # the verifiers could not judge it

    def __str__(self):
        return self.value

    @property
    def mark(self):
        return {"verified": "✔", "queued": "…", "none": "–"}.get(self.value, "✘")

    def words(self, language):
        return WORDS[self][0 if language == "ru" else 1]


WORDS = {
    Verdict.NONE: ("без повтора", "no replay"),
    Verdict.QUEUED: ("ждёт проверки", "awaiting check"),
    Verdict.VERIFIED: ("проверен повтором", "verified by its replay"),
    Verdict.MISMATCH: ("повтор не сошёлся", "replay scores otherwise"),
    Verdict.DAMAGED: ("повтор испорчен", "replay damaged"),
    Verdict.OVERSIZED: ("повтор слишком велик", "replay too large"),
    Verdict.OTHER_RULES: ("повтор другой версии", "replay of other rules"),
    Verdict.WRONG_LEVEL: ("повтор не с первого уровня", "replay not from level 1"),
    Verdict.TOO_LONG: ("повтор слишком долгий", "replay too long"),
    Verdict.DUPLICATE: ("повтор уже прислан", "replay sent before"),
    Verdict.FAILED: ("проверка не удалась", "check failed"),
}
