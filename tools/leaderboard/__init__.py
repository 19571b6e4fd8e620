"""The Zvezdolom world table service: the game's requests and the page (app), storage on SQLite
or PostgreSQL (store), replay verifiers (verifier), the admin command (admin) and the
production server (server). Run from the folder above this one, or with it on PYTHONPATH:

  python3 -m leaderboard.server --db scores.sqlite --verify PATH/TO/zvezdolom
"""
