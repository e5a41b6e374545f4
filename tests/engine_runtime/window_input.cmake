# A scripted-input file drives the game window too: run a short window (screenshot) with the
# fixture script and look for the script's line in the window run's log file.
# -DGAME=... -DFIXTURES=... -DDATA=...; exit 77 (skipped) where no GL context can be made.
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${GAME}" --scenes-dir "${FIXTURES}/scenes" --scene ui --frames 6 --input "${FIXTURES}/press.jsonl"
          --data-dir "${DATA}" --screenshot "${DATA}/shot.png"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 3 OR rc EQUAL 5)
  message("no game window here (${rc}): ${err}")
  cmake_language(EXIT 77)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window run failed (${rc}): ${out}${err}")
endif()
file(READ "${DATA}/marlowick.log" log)
if(NOT log MATCHES "Input: object \"Canvas/Missing\" no such object \\(line 3, frame 4\\)")
  message(FATAL_ERROR "the window run did not apply the input file; its log:\n${log}")
endif()
