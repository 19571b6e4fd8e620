-- The table of results as the first service kept it (files from then open as they are).
CREATE TABLE IF NOT EXISTS results (
  id {serial},
  name TEXT NOT NULL,
  score INTEGER NOT NULL,
  add_info TEXT NOT NULL,
  time BIGINT NOT NULL
);
