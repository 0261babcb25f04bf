# Helpers shared by every folder's CMakeLists.txt.

# skyrend_library(<target> [DEPS <targets>...] [PUBLIC_DEPS ...])
# One static library from every .cpp of the calling folder; includes resolve from the
# repository root ("platform/vb/Basic.h").
function(skyrend_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# skyrend_test(<label> LIBS <targets>... [SOURCES ...] [COST <seconds>])
# One GoogleTest program test_<label> from every .cpp of the calling folder; each test
# carries the ctest label <label>, so `ctest -L <label>` runs one area. COST: see
# skyrend_add_gtest.
function(skyrend_test label)
  cmake_parse_arguments(ARG "" "COST" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(exe test_${label})
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${exe} PRIVATE
    SKYREND_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    SKYREND_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SKYREND_BIN_DIR="${SKYREND_BIN_DIR}"
    SKYREND_PROGRAM_DIR="${SKYREND_PROGRAM_DIR}")
  if(ARG_COST)
    skyrend_add_gtest(${exe} ${label} COST ${ARG_COST})
  else()
    skyrend_add_gtest(${exe} ${label})
  endif()
endfunction()

# skyrend_add_gtest(<exe> <label> [ENVIRONMENT VAR=value...] [COST <seconds>])
# Registers a GoogleTest program as one ctest test: the program runs all its cases in one
# process. Starting a sanitised process per case cost twenty times the cases' own time, which a
# two-core CI machine cannot afford; --gtest_brief keeps the output to the failures. The limit
# per program is the one `make test` gives ctest (TEST_TIMEOUT in the Makefile). COST, about
# the program's seconds on a CI machine, is for the few long ones: ctest starts them first,
# where a fresh build folder has no timings of its own, so that the last minute of a run is not
# one long program on one core while the other idles.
function(skyrend_add_gtest exe label)
  cmake_parse_arguments(ARG "" "COST" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
  set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600)
  if(ARG_COST)
    set_tests_properties(${exe} PROPERTIES COST ${ARG_COST})
  endif()
  if(ARG_ENVIRONMENT)
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# skyrend_gtest_again(<exe> <suffix> FILTER <gtest filter> ENVIRONMENT VAR=value...)
# Some of a GoogleTest program's cases run again as a ctest test of their own, <exe>_<suffix>,
# with the program's label, in another environment (another of the rasteriser's code paths).
function(skyrend_gtest_again exe suffix)
  cmake_parse_arguments(ARG "" "FILTER" "ENVIRONMENT" ${ARGN})
  get_test_property(${exe} LABELS label)
  add_test(NAME ${exe}_${suffix} COMMAND ${exe} --gtest_brief=1 --gtest_filter=${ARG_FILTER})
  set_tests_properties(${exe}_${suffix} PROPERTIES LABELS ${label} TIMEOUT 600
                       ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# skyrend_bench(<name> LIBS <targets>... [SOURCES ...])
function(skyrend_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(bench_${name} ${srcs})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(bench_${name} PRIVATE
    SKYREND_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SKYREND_PROGRAM_DIR="${SKYREND_PROGRAM_DIR}"
    SKYREND_BIN_DIR="${SKYREND_BIN_DIR}")
endfunction()

# Programs users run live in the program folder (App.Path is the executable's folder);
# developer tools go to bin/.
function(skyrend_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKYREND_PROGRAM_DIR})
endfunction()
function(skyrend_tool target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKYREND_BIN_DIR})
endfunction()

# Precompiled headers. At -O0 most of a translation unit's compile time goes into parsing the
# standard headers (and GoogleTest's, in a test), the same for every file. Two headers are
# compiled once, one for libraries and programs, one with GoogleTest for the test programs, and
# every target reuses one of them. GCC accepts a precompiled header only where it was built with
# the same code model and the same macros it looks at: programs therefore compile
# position-independent like the libraries (the Qt ones do anyway), and a target whose flags
# define such a macro opts out with the DISABLE_PRECOMPILE_HEADERS property. Where the header
# does not fit after all, -Winvalid-pch (an error under -Werror) says so.
option(SKYREND_PCH "Reuse precompiled standard (and GoogleTest) headers; GCC only" ON)
set(SKYREND_PCH_HEADERS
  <algorithm> <array> <atomic> <cctype> <cerrno> <charconv> <chrono> <cmath> <cstddef> <cstdint>
  <cstdio> <cstdlib> <cstring> <exception> <filesystem> <fstream> <functional> <limits> <map>
  <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <tuple> <unordered_map>
  <utility> <variant> <vector>)

# skyrend_pch_hosts(): the two targets that own the compiled headers.
function(skyrend_pch_hosts)
  if(NOT SKYREND_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/generated/pch_host.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Only its precompiled header is used.\n")
  add_library(skyrend_pch OBJECT ${stub})
  target_precompile_headers(skyrend_pch PRIVATE ${SKYREND_PCH_HEADERS})
  if(SKYREND_TESTS)
    add_library(skyrend_test_pch OBJECT ${stub})
    target_link_libraries(skyrend_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(skyrend_test_pch PRIVATE <gtest/gtest.h> ${SKYREND_PCH_HEADERS})
  endif()
endfunction()

# skyrend_targets_below(<dir> <var>): every target defined in <dir> and its subdirectories.
function(skyrend_targets_below dir var)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    skyrend_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# skyrend_use_pch(<dir>): every C++ library and program defined in <dir> and below reuses one of
# the compiled headers; those that link GoogleTest reuse the test programs' one.
function(skyrend_use_pch dir)
  if(NOT TARGET skyrend_pch)
    return()
  endif()
  skyrend_targets_below(${dir} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR t MATCHES "^skyrend(_test)?_pch$")
      continue()
    endif()
    get_target_property(no_pch ${t} DISABLE_PRECOMPILE_HEADERS)
    if(no_pch)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs MATCHES "GTest::")
      target_precompile_headers(${t} REUSE_FROM skyrend_test_pch)
    else()
      target_precompile_headers(${t} REUSE_FROM skyrend_pch)
    endif()
    if(type STREQUAL "EXECUTABLE")
      target_compile_options(${t} PRIVATE -fPIC)
    endif()
  endforeach()
endfunction()

# skyrend_use_sanitizer_defaults(<dir>): every program defined in <dir> and below links the
# sanitizer options of the build (skyrend_sanitizer_defaults, made in the top CMakeLists.txt).
function(skyrend_use_sanitizer_defaults dir)
  skyrend_targets_below(${dir} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${t} PRIVATE skyrend_sanitizer_defaults)
    endif()
  endforeach()
endfunction()

# Unity builds (SKYREND_UNITY, which the test configuration turns on): each library compiles its
# files in batches, so the headers and inline code they share are compiled once per batch. A
# batch is one translation unit: two files whose anonymous namespaces hold the same name clash
# there, loudly, as a redefinition or an ambiguous call. Such a file stays out of the batches
# (SKIP_UNITY_BUILD_INCLUSION in its folder); a library where that is not worth it sets
# SKYREND_NO_UNITY. Test programs and tools keep one unit per file.
option(SKYREND_UNITY "Compile the libraries in unity batches" OFF)

# skyrend_use_unity(<dir>): every library defined in <dir> and below.
function(skyrend_use_unity dir)
  if(NOT SKYREND_UNITY)
    return()
  endif()
  skyrend_targets_below(${dir} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(no_unity ${t} SKYREND_NO_UNITY)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT no_unity)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON)
    endif()
  endforeach()
endfunction()
