# The tests keep Qt's settings to themselves: runs a test program whose file dialogs save their history and
# sort order as they close, with HOME set to an empty folder and no XDG_CONFIG_HOME, as a user's shell has
# them, and fails when the program wrote that home's .config. PROGRAM, FILTER (GoogleTest's), HOME_DIR.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=${HOME_DIR} QT_QPA_PLATFORM=offscreen
          ${PROGRAM} --gtest_filter=${FILTER}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB_RECURSE written RELATIVE "${HOME_DIR}" "${HOME_DIR}/.config/*")
set(config_made FALSE)
if(EXISTS "${HOME_DIR}/.config")
  set(config_made TRUE)
endif()
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result}):\n${output}")
endif()
if(config_made)
  list(JOIN written "\n  " names)
  message(FATAL_ERROR "the tests wrote the user's ~/.config:\n  .config\n  ${names}")
endif()
