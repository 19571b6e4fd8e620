# The world table service on SQLite and on a throw-away PostgreSQL cluster: tokens, floods, slow
# clients, replays judged by the game's runner, kill -9 of its processes, the page in Chromium.
add_test(NAME online_world_table
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/online/leaderboard_check.py
    --game $<TARGET_FILE:zvezdolom> --run-dir ${ZV_RUN_DIR}
    --work ${CMAKE_CURRENT_BINARY_DIR}/world_table
    --service ${CMAKE_SOURCE_DIR}/tools/leaderboard
    --replay ${CMAKE_SOURCE_DIR}/tests/replays/lose_all_lives.txt
    --shots ${CMAKE_BINARY_DIR}/screens/world_table)
set_tests_properties(online_world_table PROPERTIES TIMEOUT 600 COST 110)
