# Named byte blobs compiled into a program (read with platform/Resources.h).
#
#   ostro_add_resources(<target> NAME1 file1 [NAME2 file2 ...])
#
# Each file becomes a generated source whose static registrar enters the bytes
# under NAME (type "RCDATA") before main runs; the file is re-embedded when it
# changes. Relative file paths are taken from the calling folder. For an
# executable or shared library the sources are compiled into the target; for a
# static library they become an object library passed on to everything that
# links the target, so the registrars are never dropped by the linker.
#
# In script mode (cmake -P) this file is the generator itself.

if(CMAKE_SCRIPT_MODE_FILE)
  # -DIN=<file> -DOUT=<generated .cpp> -DNAME=<resource name>
  file(READ "${IN}" hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
           "\\1\n" bytes "${bytes}")
  endif()
  file(WRITE "${OUT}.tmp"
"// Generated from ${IN}; do not edit.
#include \"platform/Resources.h\"

namespace {
alignas(16) const uint8_t kBytes[] = {
${bytes}
};
const ostro::platform::ResourceRegistrar kRegistrar(\"RCDATA\", \"${NAME}\", kBytes, ${size});
}  // namespace
")
  file(RENAME "${OUT}.tmp" "${OUT}")
  return()
endif()

set(OSTRO_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(ostro_add_resources target)
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR odd "${n} % 2")
  if(n EQUAL 0 OR odd)
    message(FATAL_ERROR "ostro_add_resources(${target} NAME file ...): names and files come in pairs")
  endif()
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(srcs)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} name)
    list(GET args ${j} file)
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    string(MAKE_C_IDENTIFIER "${name}" ident)
    set(out ${outdir}/res_${ident}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DNAME=${name} -P ${OSTRO_RESOURCES_SCRIPT}
      DEPENDS ${file} ${OSTRO_RESOURCES_SCRIPT}
      COMMENT "Embedding resource ${name}"
      VERBATIM)
    list(APPEND srcs ${out})
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    get_property(count TARGET ${target} PROPERTY OSTRO_RESOURCE_SETS)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(TARGET ${target} PROPERTY OSTRO_RESOURCE_SETS ${count})
    set(obj ${target}_resources${count})
    add_library(${obj} OBJECT ${srcs})
    target_link_libraries(${obj} PRIVATE ostro_platform)
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${obj}> ostro_platform)
    add_dependencies(${target} ${obj})
  else()
    target_sources(${target} PRIVATE ${srcs})
    target_link_libraries(${target} PRIVATE ostro_platform)
  endif()
endfunction()
