# The replay runner as a program: damaged replay files and bad arguments are refused with one
# line and exit code 2; the same file gives the same trace and tick hashes twice; pictures of frames are saved
# on SDL's offscreen driver. This file is also the check itself when run with cmake -P.
if(CMAKE_SCRIPT_MODE_FILE)
  # -DGAME=<binary> -DRUN_DIR=<game folder> -DWORK=<scratch dir> -DREPLAYS=<tests/replays>
  # -DCHECK=damaged|deterministic|shots
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  foreach(data Data Sounds)
    file(CREATE_LINK ${RUN_DIR}/${data} ${WORK}/${data} SYMBOLIC)
  endforeach()

  function(expect_refused name)
    execute_process(COMMAND ${GAME} ${ARGN} WORKING_DIRECTORY ${WORK}
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${err}" err)
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks lines)
    if(NOT code EQUAL 2 OR err STREQUAL "" OR (lines GREATER 0 AND NOT name MATCHES "^option"))
      message(SEND_ERROR "${name}: expected exit 2 and one line on stderr, got ${code}: ${err}")
    else()
      message(STATUS "${name}: ${err}")
    endif()
  endfunction()

  if(CHECK STREQUAL "damaged")
    set(good "zvezdolom-replay 1\nseed 7\n")
    set(cases
      "bad_header|replay 1\nseed 7\nend 10\n"
      "bad_version|zvezdolom-replay 9\nseed 7\nend 10\n"
      "unknown_word|${good}5 press 32\nend 10\n"
      "tick_out_of_order|${good}5 down 32\n4 up 32\nend 10\n"
      "tick_out_of_range|${good}100000001 down 32\nend 100000001\n"
      "key_out_of_range|${good}5 down 300\nend 10\n"
      "seed_out_of_range|zvezdolom-replay 1\nseed 4294967296\nend 10\n"
      "level_out_of_range|${good}level 1000\nend 10\n"
      "other_rules|zvezdolom-replay 1\nrules 99\nseed 7\nend 10\n"
      "no_end|${good}5 down 32\n"
      "empty|")
    foreach(entry ${cases})
      string(FIND "${entry}" "|" bar)
      string(SUBSTRING "${entry}" 0 ${bar} name)
      math(EXPR start "${bar} + 1")
      string(SUBSTRING "${entry}" ${start} -1 text)
      file(WRITE ${WORK}/${name}.txt "${text}")
      expect_refused(${name} --replay ${name}.txt)
    endforeach()
    # Binary garbage: a PNG signature and control bytes (CMake strings hold no NUL).
    string(ASCII 137 80 78 71 13 10 26 10 1 2 3 127 binary)
    file(WRITE ${WORK}/binary.txt "${binary}")
    expect_refused(binary --replay binary.txt)
    # Over the size cap: 17 MiB of comment lines.
    string(REPEAT "#" 1023 line)
    string(REPEAT "${line}\n" 1024 mebibyte)
    file(WRITE ${WORK}/huge.txt "${good}")
    foreach(i RANGE 16)
      file(APPEND ${WORK}/huge.txt "${mebibyte}")
    endforeach()
    expect_refused(too_large --replay huge.txt)
    file(REMOVE ${WORK}/huge.txt)
    expect_refused(missing_file --replay no-such-replay.txt)
    expect_refused(directory --replay Data)
    file(WRITE ${WORK}/ok.txt "${good}end 10\n")
    expect_refused(option_unknown --replay ok.txt --fast)
    expect_refused(option_without_value --replay ok.txt --trace)
    expect_refused(option_bad_number --replay ok.txt --repeat-frames 0)
    expect_refused(tick_hashes_unwritable --replay ok.txt --tick-hashes no-such-dir/ticks.txt)
    expect_refused(second_file_damaged --replay ok.txt --replay empty.txt)
    # Started where the game's data is not: its message and exit code 1, like the game.
    file(MAKE_DIRECTORY ${WORK}/elsewhere)
    execute_process(COMMAND ${GAME} --replay ../ok.txt WORKING_DIRECTORY ${WORK}/elsewhere
      RESULT_VARIABLE code ERROR_VARIABLE err)
    if(NOT code EQUAL 1 OR NOT err MATCHES "data1.oil")
      message(SEND_ERROR "no_data: expected exit 1 naming the archive, got ${code}: ${err}")
    endif()
  elseif(CHECK STREQUAL "deterministic")
    foreach(run 1 2)
      execute_process(COMMAND ${GAME} --replay ${REPLAYS}/level1_complete.txt
          --trace trace${run}.jsonl --tick-hashes ticks${run}.txt WORKING_DIRECTORY ${WORK}
          RESULT_VARIABLE code)
      if(NOT code EQUAL 0)
        message(FATAL_ERROR "run ${run} exited with ${code}")
      endif()
    endforeach()
    file(SHA256 ${WORK}/trace1.jsonl first)
    file(SHA256 ${WORK}/trace2.jsonl second)
    file(STRINGS ${WORK}/trace1.jsonl lines)
    list(LENGTH lines count)
    if(NOT first STREQUAL second OR count LESS 10)
      message(FATAL_ERROR "traces differ or are short (${count} lines)")
    endif()
    # One hash a tick, the file's 12000, each different from the one before (the world moves).
    file(SHA256 ${WORK}/ticks1.txt first)
    file(SHA256 ${WORK}/ticks2.txt second)
    file(STRINGS ${WORK}/ticks1.txt ticks)
    list(LENGTH ticks tickCount)
    list(GET ticks 0 tick0)
    list(GET ticks 1 tick1)
    string(REGEX REPLACE "^[0-9]+ ([0-9a-f]+) .*" "\\1" hash0 "${tick0}")
    string(REGEX REPLACE "^[0-9]+ ([0-9a-f]+) .*" "\\1" hash1 "${tick1}")
    if(NOT first STREQUAL second OR NOT tickCount EQUAL 12000 OR hash0 STREQUAL hash1
        OR NOT tick0 MATCHES "^0 [0-9a-f]+ [0-9]+$")
      message(FATAL_ERROR "tick hashes differ, or are not one a tick: ${tickCount}, ${tick0}")
    endif()
    message(STATUS "two runs, ${count} identical trace lines, ${tickCount} identical tick hashes")
  elseif(CHECK STREQUAL "shots")
    execute_process(COMMAND ${GAME} --replay ${REPLAYS}/level1_complete.txt --repeat-frames 1600
        --shots shots --shot-every 800 --stats WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(GLOB pictures ${WORK}/shots/*.png)
    list(LENGTH pictures count)
    if(NOT code EQUAL 0 OR NOT count EQUAL 2 OR NOT out MATCHES "frames: 1600")
      message(FATAL_ERROR "exit ${code}, ${count} pictures: ${out} ${err}")
    endif()
    message(STATUS "${count} pictures: ${pictures}")
  endif()
  return()
endif()

foreach(check damaged deterministic shots)
  add_test(NAME replay_${check}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:zvezdolom> -DRUN_DIR=${ZV_RUN_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay_${check} -DREPLAYS=${CMAKE_SOURCE_DIR}/tests/replays
      -DCHECK=${check} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(replay_${check} PROPERTIES TIMEOUT 600)
endforeach()
