# plura_add_fuzzer(<name> SOURCES ... [LIBS ...] [CORPUS <dir>])
#
# Declares one libFuzzer target (clang only; the tree is configured with -DPLURA_BUILD_FUZZ=ON).
# The target is linked with -fsanitize=fuzzer,address,undefined; the libraries it links should
# be built with -fsanitize=fuzzer-no-link,address,undefined, which fuzz/run.sh passes for the
# whole tree. Each target is recorded in <build>/fuzzers.list ("name|exe|corpus" per line) so
# that fuzz/run.sh finds every target of every area, and joins the "plura_fuzzers" target.
include_guard(GLOBAL)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (configure with -DCMAKE_CXX_COMPILER=clang++-14)")
endif()

set(PLURA_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzzers.list)
file(WRITE ${PLURA_FUZZ_LIST} "")
add_custom_target(plura_fuzzers)

function(plura_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(plura_fuzzers ${name})
  set(corpus "")
  if(ARG_CORPUS)
    get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(APPEND ${PLURA_FUZZ_LIST} "${name}|${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}|${corpus}\n")
endfunction()
