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

# skyrend_test(<label> LIBS <targets>... [SOURCES ...])
# One GoogleTest program test_<label> from every .cpp of the calling folder; each test
# carries the ctest label <label>, so `ctest -L <label>` runs one area.
function(skyrend_test label)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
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
  skyrend_add_gtest(${exe} ${label})
endfunction()

# skyrend_add_gtest(<exe> <label> [ENVIRONMENT VAR=value...])
# Registers a GoogleTest program as one ctest test: the program runs all its cases in one
# process. Starting a sanitised process per case cost twenty times the cases' own time, which a
# two-core CI machine cannot afford; --gtest_brief keeps the output to the failures. The limit
# per program is the one `make test` gives ctest (TEST_TIMEOUT in the Makefile).
function(skyrend_add_gtest exe label)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
  set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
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
