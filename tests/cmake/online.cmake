# The game's leaderboard client, headless through the replay runner, against the reference
# service in tools/leaderboard and against a server that misbehaves (tests/online).
# Debian's Python: the service runs on its gunicorn and psycopg packages.
add_test(NAME online_service
  COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider
    ${CMAKE_SOURCE_DIR}/tests/online/online_check.py
    --game $<TARGET_FILE:zvezdolom> --run-dir ${ZV_RUN_DIR}
    --work ${CMAKE_CURRENT_BINARY_DIR}/online_service
    --replay ${CMAKE_SOURCE_DIR}/tests/replays/lose_all_lives.txt)
set_tests_properties(online_service PROPERTIES TIMEOUT 600
  ENVIRONMENT "PYTHONPATH=${CMAKE_SOURCE_DIR}/tools")
