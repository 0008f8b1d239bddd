# Helpers every folder uses, so adding a source or test file never means editing CMake.
#
#   ostro_library(NAME [QT] DEPS <targets...>)
#     A static library from every *.cpp directly in the current folder and in its
#     subfolders named in SUBDIRS, public headers found from the repository root
#     (#include "logmsg/LogMessage.h").
#   ostro_tests(NAME DEPS <targets...>)
#     One GoogleTest executable from tests/*.cpp of the current folder, registered
#     with CTest case by case.

function(ostro_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SUBDIRS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    file(GLOB subsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND srcs ${subsrcs})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

function(ostro_tests name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;DIR" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT TARGET ostro_test_main)
    add_library(ostro_test_main STATIC ${PROJECT_SOURCE_DIR}/foundation/testing/TestMain.cpp)
    target_link_libraries(ostro_test_main PUBLIC GTest::gtest)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ostro_test_main)
  target_compile_definitions(${name} PRIVATE
    OSTRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OSTRO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A libFuzzer target. In an OSTRO_FUZZ build (clang) it is a real fuzzer; in every
# other build it is a plain program that replays the seed corpus, registered as a test.
function(ostro_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(OSTRO_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    if(ARG_CORPUS)
      add_test(NAME ${name}.corpus COMMAND ${name} ${ARG_CORPUS})
    endif()
  endif()
  add_dependencies(fuzzers ${name})
endfunction()

function(ostro_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
