# Reads the built executable's ELF headers and fails, naming each, when a protection of
# cmake/hardening.cmake is missing. Run by CTest: cmake -DREADELF=... -DEXECUTABLE=... -P <this>.
foreach(var READELF EXECUTABLE)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(readelf out)
  execute_process(COMMAND ${READELF} -W ${ARGN} ${EXECUTABLE} OUTPUT_VARIABLE text
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READELF} ${ARGN} ${EXECUTABLE} failed: ${result}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

readelf(headers --file-header)
readelf(segments --program-headers)
readelf(dynamic --dynamic)
readelf(symbols --dyn-syms)

set(missing)
if(NOT headers MATCHES "Type: +DYN")
  list(APPEND missing "position-independent executable (ELF type DYN)")
endif()
if(NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* PIE")
  list(APPEND missing "PIE in FLAGS_1")
endif()
if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" OR NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
  list(APPEND missing "BIND_NOW (linked with -z now)")
endif()
if(NOT segments MATCHES "GNU_RELRO")
  list(APPEND missing "a GNU_RELRO segment (linked with -z relro)")
endif()
# The flags of the GNU_STACK segment are the column before its alignment (0x10 from ld, 0 from
# lld): RW, never RWE.
if(NOT segments MATCHES "GNU_STACK[^\n]* RW +0(x[0-9a-f]+)?(\n|$)")
  list(APPEND missing "a stack that is readable and writable but not executable (GNU_STACK RW)")
endif()
if(NOT symbols MATCHES "__stack_chk_fail")
  list(APPEND missing "the stack protector (__stack_chk_fail is never called)")
endif()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "${EXECUTABLE} lacks:\n  ${text}")
endif()
message(STATUS "${EXECUTABLE}: PIE, RELRO with BIND_NOW, non-executable stack, stack protector")
