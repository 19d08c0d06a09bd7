# Shared compile settings and the two helpers every folder uses.

add_library(tirna_options INTERFACE)
target_include_directories(tirna_options INTERFACE ${PROJECT_SOURCE_DIR})
# Where the tests, benchmarks and fuzzers find the project's own files; the program finds its
# run-time data beside its executable instead.
target_compile_definitions(tirna_options INTERFACE TIRNA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_compile_options(tirna_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual)
if(TIRNA_WERROR)
  target_compile_options(tirna_options INTERFACE -Werror)
endif()
if(TIRNA_SANITIZE)
  # -O1 whatever the build type: unoptimised, every std::string and iterator call in nlohmann's
  # lexer is a real call checked by the sanitizers, and a 5 MB number takes 30 times as long to
  # read as in a release build; -O1 keeps the reports and their stacks exact.
  target_compile_options(tirna_options INTERFACE -O1 -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-optimize-sibling-calls
    -fno-sanitize-recover=undefined
    # GCC 12's flow analysis under the sanitizers reports optional<Value> temporaries as
    # maybe-uninitialized; the plain build keeps the warning.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(tirna_options INTERFACE -fsanitize=address,undefined)
endif()

# tirna_module(NAME DIR [DEPS ...] [EXCEPT FILE]): a static library of every .cpp in DIR but FILE
# (an executable's own source, say).
function(tirna_module name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCEPT" "")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(arg_EXCEPT)
    string(REPLACE "." "\\." except ${arg_EXCEPT})
    list(FILTER sources EXCLUDE REGEX "/${except}$")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC tirna_options ${arg_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tirna_options ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# tirna_tests(NAME DIR LABEL [DEPS ...] [ELSEWHERE PATTERN]): one GoogleTest executable of every
# .cpp in DIR. Tests matching the GoogleTest filter PATTERN are left out of the discovered tests:
# they need what the label's run lacks (an X display) and a test of their own runs them.
function(tirna_tests name dir label)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "ELSEWHERE" "")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tirna_options GTest::gtest GTest::gtest_main GTest::gmock
    ${arg_UNPARSED_ARGUMENTS})
  target_compile_definitions(${name} PRIVATE
    TIRNA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TIRNA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(filter "*")
  if(arg_ELSEWHERE)
    set(filter "-${arg_ELSEWHERE}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${filter}"
    PROPERTIES LABELS ${label}
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
