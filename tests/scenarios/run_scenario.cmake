# Plays one scenario and compares what the runner prints with the expected output beside it.
#   cmake -DRUNNER=... -DSCRIPT=x.script -DDIR=story -DACTUAL=prefix -P run_scenario.cmake
# LAUNCHER (a command line) runs the runner, where it is no program of its own: node for the web
# build's.
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
string(REGEX REPLACE "\\.script$" "" base "${SCRIPT}")

execute_process(COMMAND ${launcher} "${RUNNER}" --dir "${DIR}"
  INPUT_FILE "${SCRIPT}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
file(WRITE "${ACTUAL}.out" "${out}")
file(WRITE "${ACTUAL}.err" "${err}")

set(expected_status 0)
set(expected_err "")
if(EXISTS "${base}.err")
  set(expected_status 2)
  file(READ "${base}.err" expected_err)
endif()
file(READ "${base}.out" expected_out)

set(failed FALSE)
if(NOT status STREQUAL expected_status)
  message("exit status ${status}, expected ${expected_status}; standard error:\n${err}")
  set(failed TRUE)
endif()
set(label_out "standard output")
set(label_err "standard error")
foreach(stream out err)
  if(NOT "${${stream}}" STREQUAL "${expected_${stream}}")
    message("${label_${stream}} differs from ${base}.${stream}:")
    if(NOT EXISTS "${base}.${stream}")
      file(WRITE "${ACTUAL}.expected.${stream}" "")
      set(expected_file "${ACTUAL}.expected.${stream}")
    else()
      set(expected_file "${base}.${stream}")
    endif()
    execute_process(COMMAND diff -u "${expected_file}" "${ACTUAL}.${stream}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "scenario ${base}.script failed; what it printed is in ${ACTUAL}.out")
endif()
