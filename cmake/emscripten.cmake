# Building the browser edition with Debian's emscripten (package emscripten, em++ 3.1.6): the
# programs compiled to WebAssembly and the page that carries them (web/). Its tools run on node
# and find their modules where Debian installs them; node also runs the module as a console
# program for the checks.
#   cmake --preset web && cmake --build --preset web
set(ENV{NODE_PATH} /usr/share/nodejs)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
find_program(NEWTON_ROOTS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEWTON_ROOTS_NODE})
# Its C++ library predates std::bit_cast: every source gets the fallback ahead of its own lines.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/../web/bit_cast_fallback.h")
# With node 20 a separate .wasm fails to load by path: every program carries its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE")
