# Installs the ostrolog component into a scratch prefix and builds the two
# example programs against it, as a user of the package would: the C one with
# pkg-config, the C++ one with find_package(Ostrolog). Both must build and run.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component ostrolog)

file(GLOB_RECURSE pc_files ${prefix}/*/ostrolog.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} pkg-config --cflags --libs ostrolog)
string(STRIP "${LAST_OUTPUT}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${C_COMPILER} -std=c99 -Wall -Werror -pedantic ${SOURCE_DIR}/examples/producer_example.c
    ${flags} -Wl,-rpath,${lib_dir} -o ${WORK_DIR}/producer_example_c)
run(${WORK_DIR}/producer_example_c)

file(MAKE_DIRECTORY ${WORK_DIR}/cxx)
file(WRITE ${WORK_DIR}/cxx/CMakeLists.txt "
cmake_minimum_required(VERSION 3.22)
project(UsesOstrolog CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Ostrolog REQUIRED)
add_executable(producer_example ${SOURCE_DIR}/examples/producer_example.cpp)
target_link_libraries(producer_example PRIVATE Ostrolog::ostrolog)
")
run(${CMAKE_COMMAND} -S ${WORK_DIR}/cxx -B ${WORK_DIR}/cxx/build -G ${CMAKE_GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cxx/build)
run(${WORK_DIR}/cxx/build/producer_example)
