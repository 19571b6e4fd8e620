# The world table service on SQLite and on a throw-away PostgreSQL cluster: tokens, floods, slow
# clients, replays judged by the game's runner in its sandbox, kill -9 of its processes, a
# database restart, the page in Chromium.
add_test(NAME online_world_table
  COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider
    ${CMAKE_SOURCE_DIR}/tests/online/leaderboard_check.py
    --game $<TARGET_FILE:zvezdolom> --run-dir ${ZV_RUN_DIR}
    --work ${CMAKE_CURRENT_BINARY_DIR}/world_table
    --replay ${CMAKE_SOURCE_DIR}/tests/replays/level1_complete.txt
    --shots ${CMAKE_BINARY_DIR}/screens/world_table --art ${CMAKE_BINARY_DIR}/table)
set_tests_properties(online_world_table PROPERTIES TIMEOUT 600 COST 110
  ENVIRONMENT "PYTHONPATH=${CMAKE_SOURCE_DIR}/tools")
# The service's app, store and verifier in-process, on both engines (pytest).
add_test(NAME leaderboard_pytest
  COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider ${CMAKE_SOURCE_DIR}/tests/online
    --game $<TARGET_FILE:zvezdolom> --run-dir ${ZV_RUN_DIR}
    --shots ${CMAKE_BINARY_DIR}/screens/world_table)
set_tests_properties(leaderboard_pytest PROPERTIES TIMEOUT 300
  ENVIRONMENT "PYTHONPATH=${CMAKE_SOURCE_DIR}/tools")
