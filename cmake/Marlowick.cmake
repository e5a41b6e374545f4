# marlowick_library(NAME DEPS...) builds every .cpp of the calling folder into one library.
set(MARLOWICK_WARNINGS -Wall -Wextra -Wpedantic)
if(MARLOWICK_WERROR)
  list(APPEND MARLOWICK_WARNINGS -Werror)
endif()

if(MARLOWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(marlowick_warnings target)
  target_compile_options(${target} PRIVATE ${MARLOWICK_WARNINGS})
endfunction()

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

# marlowick_test(NAME DEPS...) makes one GoogleTest executable of a tests/ folder.
function(marlowick_test name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  marlowick_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;ALSOFT_DRIVERS=null;MARLOWICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
