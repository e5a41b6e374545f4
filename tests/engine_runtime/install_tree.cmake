# An installed tree runs from anywhere and takes its scenes, textures and sounds from
# itself: a texture taken out of the installed copy is missed there, not found elsewhere.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(game ${PREFIX}/bin/marlowick)
set(clean_env ${CMAKE_COMMAND} -E env --unset=MARLOWICK_SOURCE_DIR --unset=MARLOWICK_SCENES --unset=MARLOWICK_ASSETS)
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)

execute_process(COMMAND ${clean_env} ${game} --headless --scene 4 --bot --frames 300 --data-dir ${PREFIX}/data
  WORKING_DIRECTORY ${PREFIX}/elsewhere OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc OR out MATCHES "not loaded")
  message(FATAL_ERROR "the installed game did not run cleanly (${rc}):\n${out}\n${err}")
endif()

file(REMOVE ${PREFIX}/share/marlowick/assets/textures/steering.png)
execute_process(COMMAND ${clean_env} ${game} --headless --scene 4 --bot --frames 300 --data-dir ${PREFIX}/data
  WORKING_DIRECTORY ${PREFIX}/elsewhere OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "texture \"steering\" not loaded: cannot read ${PREFIX}/share/marlowick/assets/textures/steering.png")
  message(FATAL_ERROR "the installed game looked for its textures somewhere else:\n${out}")
endif()
