# velmora_program(target): the executable or shared library lives in the program folder.
function(velmora_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${VELMORA_PROGRAM_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${VELMORA_PROGRAM_DIR})
endfunction()

# velmora_bench(name SOURCES ... LIBS ... [DEPENDS ...]): one benchmark executable in build/bench, which
# finds the built program folder through VELMORA_PROGRAM_DIR and the build's tools through
# VELMORA_BINARY_DIR; DEPENDS names the programs it runs.
function(velmora_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_compile_definitions(${name} PRIVATE VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}"
    VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()

# velmora_test(name LABEL label SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
# Tests find the built program folder through VELMORA_PROGRAM_DIR and fixtures through VELMORA_FIXTURES.
# Their temporary files go to the build's own temporary folder, which the run checks is left empty
# (tests/hygiene); Qt's settings go to a folder of each test process's own below test-config, never the
# user's ~/.config.
set(VELMORA_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
set(VELMORA_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
set(VELMORA_TEST_CONFIG_DIR ${CMAKE_BINARY_DIR}/test-config)
set(VELMORA_TEST_ENVIRONMENT_DEFINITIONS "VELMORA_TEST_TMPDIR=\"${VELMORA_TEST_TMPDIR}\";VELMORA_TEST_RUNTIME_DIR=\"${VELMORA_TEST_RUNTIME_DIR}\";VELMORA_TEST_CONFIG_DIR=\"${VELMORA_TEST_CONFIG_DIR}\"")
function(velmora_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/hygiene/TestEnvironment.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/hygiene/TestEnvironment.cpp PROPERTIES COMPILE_DEFINITIONS
    "${VELMORA_TEST_ENVIRONMENT_DEFINITIONS}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELMORA_PROGRAM_DIR="${VELMORA_PROGRAM_DIR}"
    VELMORA_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" FIXTURES_REQUIRED velmora_temp_folder
    DISCOVERY_TIMEOUT 60)
  # After the executable's discovered tests: the long ones among them start first (tests/LongTests.cmake).
  set(costs ${CMAKE_CURRENT_BINARY_DIR}/${name}_costs.cmake)
  file(WRITE ${costs} "include(${CMAKE_SOURCE_DIR}/tests/LongTests.cmake)\nvelmora_long_test_costs(\"\${${name}_TESTS}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${costs})
endfunction()

# velmora_folder_library(target FOLDER_LIBS... ): a static library of every .cpp below the current folder
# (except those given in EXCLUDE), created only when there are sources. Other folder libraries are linked
# with $<TARGET_NAME_IF_EXISTS:...> so a folder without code yet does not break the build.
function(velmora_folder_library target)
  cmake_parse_arguments(L "" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(l ${L_LINKS})
    target_link_libraries(${target} PUBLIC $<TARGET_NAME_IF_EXISTS:${l}>)
  endforeach()
endfunction()

# velmora_screen_test(name [WINDOW_MANAGER] [SCREEN WxH] SOURCES ... LIBS ...): a GoogleTest executable that
# CTest runs as one test in a real X server (xvfb-run, 1280 x 1024 x 24, or SCREEN) on Qt's xcb platform, label gui, with the
# temporary folder of velmora_test. WINDOW_MANAGER: a window manager (openbox) frames the windows there, as on
# a user's desktop (title bars, maximising); VELMORA_WITH_WINDOW_MANAGER is the command that runs a program so.
# Tests save their screen grabs in VELMORA_SHOT_DIR, the build folder's "screenshots", for a person to look at.
set(VELMORA_WITH_WINDOW_MANAGER ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager.sh)
function(velmora_screen_test name)
  cmake_parse_arguments(T "WINDOW_MANAGER" "SCREEN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x1024)
  endif()
  find_program(VELMORA_XVFB_RUN xvfb-run REQUIRED)
  set(wm)
  if(T_WINDOW_MANAGER)
    set(wm ${VELMORA_WITH_WINDOW_MANAGER})
  endif()
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/hygiene/TestEnvironment.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/hygiene/TestEnvironment.cpp PROPERTIES COMPILE_DEFINITIONS
    "${VELMORA_TEST_ENVIRONMENT_DEFINITIONS}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELMORA_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VELMORA_SHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${VELMORA_XVFB_RUN} -a -s "-screen 0 ${T_SCREEN}x24" ${wm} $<TARGET_FILE:${name}>)
  # One at a time: two xvfb-run -a starting together can pick the same display number.
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=xcb"
    FIXTURES_REQUIRED velmora_temp_folder RESOURCE_LOCK velmora_xvfb)
endfunction()
