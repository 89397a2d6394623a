# WebAssembly for the browser and Node, with Debian's emscripten (3.1.6),
# which works offline from the system libraries it ships prebuilt. Its
# optimiser runs on Node and needs Debian's acorn from /usr/share/nodejs,
# which a Node other than Debian's does not search by itself. Release is
# built for size: the page loads all of it.
find_program(TOMBNOVELES_EMCC emcc REQUIRED)
get_filename_component(tombnoveles_emcc_real ${TOMBNOVELES_EMCC} REALPATH)
get_filename_component(tombnoveles_emscripten_root ${tombnoveles_emcc_real} DIRECTORY)
include(${tombnoveles_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
set(tombnoveles_node_path /usr/share/nodejs)
set(ENV{NODE_PATH} ${tombnoveles_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${tombnoveles_node_path})
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
