# tallow_folder_library(NAME [DEPS ...]): one static library per subsystem
# folder, made of every .cpp directly in that folder.
function(tallow_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tallow_test_folder(NAME DIR DEPS...): one GoogleTest executable made of every
# *_test.cpp in DIR, registered with CTest test by test.
function(tallow_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TALLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALLOW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # GoogleTest and the standard headers every test file includes are parsed
  # once per executable instead of once per file: most of a test file's
  # compile time went to them.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <filesystem> <fstream>
    <functional> <map> <memory> <string> <vector>)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
