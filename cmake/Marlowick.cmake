# Build options and the helpers every folder uses.
#   MARLOWICK_WERROR    warnings are errors (CI, `make test`)
#   MARLOWICK_SANITIZE  address + undefined-behaviour sanitizers (`make asan`)
#   MARLOWICK_FUZZ      libFuzzer targets in tests/fuzz, clang only (`make fuzz`)

set(MARLOWICK_WARNINGS -Wall -Wextra -Wpedantic)
# g++ 12 at -O2 reports -Wrestrict inside std::string concatenation that cannot happen.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MARLOWICK_WARNINGS -Wno-restrict)
endif()
if(MARLOWICK_WERROR)
  list(APPEND MARLOWICK_WARNINGS -Werror)
endif()

if(MARLOWICK_SANITIZE OR MARLOWICK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MARLOWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MARLOWICK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer everywhere; only the fuzz targets link its main. clang 14 cannot
  # emit some coroutines with the function-type check and the coverage together.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

function(marlowick_warnings target)
  target_compile_options(${target} PRIVATE ${MARLOWICK_WARNINGS})
endfunction()

# marlowick_library(NAME DEPS...) builds every .cpp of the calling folder into one library.
function(marlowick_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)  # a folder whose code has not landed yet
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  marlowick_warnings(${name})
endfunction()

# marlowick_game_folder(NAME [SELF_REGISTERING] DEPS...) declares a game folder: the library
# game_NAME of its .cpp files on the engine and DEPS (the folders below it), and, when it has a
# classes.cpp, that file's `void register<Name>Classes()` (levelflow: registerLevelflowClasses)
# in the game's registration, which the build writes (marlowick_game_registration). A
# SELF_REGISTERING folder's files register themselves and nothing names them: it links whole.
function(marlowick_game_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SELF_REGISTERING" "" "")
  marlowick_library(game_${name} engine ${arg_UNPARSED_ARGUMENTS})
  if(arg_SELF_REGISTERING)
    set_property(GLOBAL APPEND PROPERTY MARLOWICK_GAME_LIBRARIES "$<LINK_LIBRARY:WHOLE_ARCHIVE,game_${name}>")
  else()
    set_property(GLOBAL APPEND PROPERTY MARLOWICK_GAME_LIBRARIES game_${name})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/classes.cpp)
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set_property(GLOBAL APPEND PROPERTY MARLOWICK_GAME_REGISTRATIONS "register${first}${rest}Classes")
  endif()
endfunction()

# marlowick_game_registration(TARGET) gives TARGET every declared game folder and the function
# `registerGameFolders()`, which calls their registrations in the order they were declared.
function(marlowick_game_registration target)
  get_property(libraries GLOBAL PROPERTY MARLOWICK_GAME_LIBRARIES)
  get_property(registrations GLOBAL PROPERTY MARLOWICK_GAME_REGISTRATIONS)
  set(declarations "")
  set(calls "")
  foreach(fn ${registrations})
    string(APPEND declarations "void ${fn}();\n")
    string(APPEND calls "  ${fn}();\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/game_folders.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
"// Written by marlowick_game_registration (cmake/Marlowick.cmake) from the game folders.
namespace mw {

${declarations}
void registerGameFolders() {
${calls}}

}  // namespace mw
")
  target_sources(${target} PRIVATE ${source})
  target_link_libraries(${target} PUBLIC ${libraries})
endfunction()

# The environment every test process needs (source folder, dummy video, silent audio,
# sanitizer options), compiled into each test executable.
function(marlowick_test_environment)
  if(TARGET marlowick_test_environment)
    return()
  endif()
  add_library(marlowick_test_environment OBJECT ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_compile_definitions(marlowick_test_environment PRIVATE
    MARLOWICK_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" $<$<BOOL:${MARLOWICK_SANITIZE}>:MARLOWICK_TEST_SANITIZE>)
  target_link_libraries(marlowick_test_environment PRIVATE engine_core GTest::gtest)
  marlowick_warnings(marlowick_test_environment)
endfunction()

# marlowick_test(NAME DEPS...) makes one GoogleTest executable of a tests/ folder.
function(marlowick_test name)
  marlowick_test_environment()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} marlowick_test_environment GTest::gtest_main GTest::gmock)
  marlowick_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# marlowick_fuzzer(NAME SOURCE DEPS...) makes one libFuzzer executable (MARLOWICK_FUZZ only).
# Seeds, if any, live in tests/fuzz/corpus/NAME/.
function(marlowick_fuzzer name source)
  if(NOT MARLOWICK_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  marlowick_warnings(${name})
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()
