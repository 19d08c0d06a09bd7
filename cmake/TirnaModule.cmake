# Shared compile settings and the two helpers every folder uses.

add_library(tirna_options INTERFACE)
target_include_directories(tirna_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(tirna_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual)
if(TIRNA_WERROR)
  target_compile_options(tirna_options INTERFACE -Werror)
endif()
if(TIRNA_SANITIZE)
  target_compile_options(tirna_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined
    # GCC 12's flow analysis under the sanitizers reports optional<Value> temporaries as
    # maybe-uninitialized; the plain build keeps the warning.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(tirna_options INTERFACE -fsanitize=address,undefined)
endif()

# tirna_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR.
function(tirna_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC tirna_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tirna_options ${ARGN})
  endif()
endfunction()

# tirna_tests(NAME DIR LABEL [DEPS ...]): one GoogleTest executable of every .cpp in DIR.
function(tirna_tests name dir label)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tirna_options GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
  target_compile_definitions(${name} PRIVATE
    TIRNA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TIRNA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TIRNA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${label}
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
