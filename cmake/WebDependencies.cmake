# The browser build's libraries under the names the desktop build uses (Dependencies.cmake).
# SDL2, Bullet and ImGui come from the web prefix that tools/web/build-deps.sh fills; the
# header-only libraries from Debian's headers; GL (WebGL 2) and OpenAL from Emscripten itself.
set(MARLOWICK_WEB_PREFIX "$ENV{HOME}/.cache/marlowick-web/prefix" CACHE PATH "tools/web/build-deps.sh's prefix")
set(web ${MARLOWICK_WEB_PREFIX})
if(NOT EXISTS ${web}/lib/libSDL2.a OR NOT EXISTS ${web}/lib/libimgui.a OR NOT EXISTS ${web}/lib/libLinearMath.a)
  message(FATAL_ERROR "no web libraries in ${web}: run tools/web/build-deps.sh (make web does)")
endif()

# CMake's Emscripten platform lacks the whole-archive link feature (the game folders use it);
# emcc hands GNU ld's flags to its linker.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Tests run under node (emcmake's flag for it is one that node 20 refuses).
find_program(MARLOWICK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MARLOWICK_NODE})

# Everything: C++ exceptions in WebAssembly; the <coroutine> of this C++ library.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/compat)

# Debian's header-only libraries, without the rest of the host's /usr/include.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

function(web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()

web_interface(nlohmann_json::nlohmann_json ${host_headers})
web_interface(glm::glm ${host_headers})
web_interface(CLI11::CLI11 ${host_headers})

web_interface(SDL2::SDL2 ${web}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${web}/lib/libSDL2.a)

web_interface(PkgConfig::IMGUI ${web}/include/imgui)
target_compile_definitions(PkgConfig::IMGUI INTERFACE IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(PkgConfig::IMGUI INTERFACE ${web}/lib/libimgui.a)

web_interface(PkgConfig::BULLET ${web}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web}/lib/libBulletDynamics.a ${web}/lib/libBulletCollision.a
  ${web}/lib/libLinearMath.a)

# GL is WebGL 2 (GLES 3.0), through <GLES3/gl3.h>.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenAL::OpenAL INTERFACE openal)

add_library(web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb_implementation.cpp)
target_include_directories(web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS web_stb)

# GoogleTest for the engine tests under node, built by tools/web/build-deps.sh too.
if(EXISTS ${web}/lib/libgtest.a)
  foreach(lib gtest gtest_main gmock gmock_main)
    web_interface(GTest::${lib} ${web}/include)
    target_link_libraries(GTest::${lib} INTERFACE ${web}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(GTest::gtest_main INTERFACE GTest::gtest)
  target_link_libraries(GTest::gmock INTERFACE GTest::gtest)
  target_link_libraries(GTest::gmock_main INTERFACE GTest::gmock)
endif()
