# Writes the viewer's symbols as "name hex-offset" lines, names without their
# parameter lists, so tests can find state variables and routines by name.
# NM is the toolchain's nm (CMAKE_NM), passed in by the caller.
execute_process(COMMAND ${NM} -C ${ELF} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9a-f]+) [A-Za-z] ([A-Za-z_][A-Za-z0-9_:]*)")
    string(APPEND text "${CMAKE_MATCH_2} ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
