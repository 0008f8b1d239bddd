# Installs the ostrolog component into a scratch prefix and builds programs
# against it as users of the package would, none of them setting a language
# standard: the C example with pkg-config ("ostrolog") and with
# find_package(Ostrolog), and a C++ program with find_package(Ostrolog) and
# with pkg-config ("ostrolog-cxx"). All must build and run.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(consumer ${SOURCE_DIR}/logmsg/capi/package/PackageConsumer.cpp)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORK_DIR})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

function(pkg_flags package out_var)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} pkg-config --cflags --libs ${package})
  string(STRIP "${LAST_OUTPUT}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component ostrolog)

file(GLOB_RECURSE pc_files ${prefix}/*/ostrolog.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)

# C with pkg-config, strict.
pkg_flags(ostrolog c_flags)
run(${C_COMPILER} -Wall -Werror -pedantic ${SOURCE_DIR}/examples/producer_example.c
    ${c_flags} -Wl,-rpath,${lib_dir} -o ${WORK_DIR}/producer_example_c)
run(${WORK_DIR}/producer_example_c)

# C++ with pkg-config: the compiler's own default standard plus what the
# package says.
pkg_flags(ostrolog-cxx cxx_flags)
run(${CXX_COMPILER} -Wall -Werror ${consumer} ${cxx_flags} -Wl,-rpath,${lib_dir}
    -o ${WORK_DIR}/consumer_pkgconfig)
run(${WORK_DIR}/consumer_pkgconfig)

# CMake projects with no CMAKE_CXX_STANDARD / CMAKE_C_STANDARD.
file(MAKE_DIRECTORY ${WORK_DIR}/cmake)
file(WRITE ${WORK_DIR}/cmake/CMakeLists.txt "
cmake_minimum_required(VERSION 3.22)
project(UsesOstrolog C CXX)
find_package(Ostrolog REQUIRED)
add_executable(consumer ${consumer})
target_link_libraries(consumer PRIVATE Ostrolog::ostrolog)
add_executable(example_cpp ${SOURCE_DIR}/examples/producer_example.cpp)
target_link_libraries(example_cpp PRIVATE Ostrolog::ostrolog)
add_executable(example_c ${SOURCE_DIR}/examples/producer_example.c)
target_link_libraries(example_c PRIVATE Ostrolog::ostrolog)
")
run(${CMAKE_COMMAND} -S ${WORK_DIR}/cmake -B ${WORK_DIR}/cmake/build -G ${CMAKE_GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake/build)
run(${WORK_DIR}/cmake/build/consumer)
run(${WORK_DIR}/cmake/build/example_cpp)
run(${WORK_DIR}/cmake/build/example_c)
