# Formats that do not fit their arguments must not compile; a good one must.
# Run by CTest with -DCXX=<compiler> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch>.
file(MAKE_DIRECTORY ${WORK_DIR})
set(cases
  "good|Format(\"{} {:>4.1f} {:#x}\", 1, 2.0, 3u)"
  "bad|Format(\"{} {}\", 1)"
  "bad|Format(\"{:d}\", \"text\")"
  "bad|Format(\"{:.2}\", 5)"
  "bad|Format(\"{0} {}\", 1, 2)"
  "bad|Format(\"{\", 1)"
  "bad|Format(\"}\")"
  "bad|Format(\"{:Q}\", 1)")
set(i 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} expect)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${case}" ${start} -1 call)
  set(src ${WORK_DIR}/case${i}.cpp)
  file(WRITE ${src} "#include \"logmsg/LogFormat.h\"\nusing ostro::logfmt::Format;\nvoid f() { (void)${call}; }\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${src}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(expect STREQUAL "good" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "should compile: ${call}\n${err}")
  elseif(expect STREQUAL "bad" AND rc EQUAL 0)
    message(FATAL_ERROR "should not compile: ${call}")
  elseif(expect STREQUAL "bad" AND NOT err MATCHES "format_error_")
    message(FATAL_ERROR "failed for another reason: ${call}\n${err}")
  endif()
  math(EXPR i "${i} + 1")
endforeach()
