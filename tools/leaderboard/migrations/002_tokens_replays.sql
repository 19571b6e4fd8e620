-- A token is spent by the result that carries it: the unique index refuses its second use
-- whichever web process tries. Old rows have no token.
ALTER TABLE results ADD COLUMN token TEXT;
-- none: no replay came; queued; verified; mismatch; damaged; other-rules; oversized; failed
ALTER TABLE results ADD COLUMN verdict TEXT NOT NULL DEFAULT 'none';
CREATE UNIQUE INDEX results_token ON results (token);
-- The page and a player's rank walk this index: best first, the earlier result first on a tie.
CREATE INDEX results_best ON results (score DESC, id);
CREATE INDEX results_name ON results (name, score DESC);
-- A replay waiting for a verifier, or judged. A claimed one carries its lease: past it, another
-- verifier takes the job again.
CREATE TABLE replays (
  result_id BIGINT PRIMARY KEY REFERENCES results (id),
  body {blob} NOT NULL,
  state TEXT NOT NULL DEFAULT 'queued',
  worker TEXT,
  lease_until BIGINT NOT NULL DEFAULT 0,
  tries INTEGER NOT NULL DEFAULT 0,
  created BIGINT NOT NULL
);
CREATE INDEX replays_queue ON replays (state, lease_until);
