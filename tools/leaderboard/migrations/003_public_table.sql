-- Only verified results rank. `public` is kept by the store: verified, not hidden by a moderator
-- (hidden 1) and not sent under a banned name (hidden 2). `best` marks a player's best public
-- result, for the table of players.
ALTER TABLE results ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
ALTER TABLE results ADD COLUMN public INTEGER NOT NULL DEFAULT 0;
ALTER TABLE results ADD COLUMN best INTEGER NOT NULL DEFAULT 0;
UPDATE results SET public = 1 WHERE verdict = 'verified';
DROP INDEX results_best;
DROP INDEX results_name;
CREATE INDEX results_public ON results (score DESC, id) WHERE public = 1;
CREATE INDEX results_players ON results (score DESC, id) WHERE best = 1;
CREATE INDEX results_recent ON results (time) WHERE public = 1;
CREATE INDEX results_name ON results (name, score DESC, id);
CREATE INDEX results_verdict ON results (verdict, id);
-- Counts of public results by blocks of scores as a Fenwick tree (kind 0: every public result,
-- kind 1: players' bests): a place is a sum of a few dozen nodes, whatever the table's length.
CREATE TABLE rank_tree (
  kind INTEGER NOT NULL,
  node BIGINT NOT NULL,
  count BIGINT NOT NULL,
  PRIMARY KEY (kind, node)
);
-- One replay body serves one result: a copy sent for another is refused by its digest.
ALTER TABLE replays ADD COLUMN digest TEXT;
ALTER TABLE replays ADD COLUMN reason TEXT NOT NULL DEFAULT '';
ALTER TABLE replays ADD COLUMN seconds REAL NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX replays_digest ON replays (digest);
CREATE TABLE banned_names (
  name TEXT PRIMARY KEY,
  since BIGINT NOT NULL
);
