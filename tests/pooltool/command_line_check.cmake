# The pellora-pool command line: exit statuses, and no output file when the import fails.
# Arguments: -DTOOL=... -DFIXTURES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_status expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${ARGN}: status ${status}, expected ${expected}\n${out}${err}")
  endif()
  set(last_output "${out}${err}" PARENT_SCOPE)
endfunction()

expect_status(0 "${TOOL}" import "${FIXTURES}/tech_release.txt" "${WORK}/tech.txt")
if(NOT last_output MATCHES "3 groups, 7 questions" OR NOT last_output MATCHES "T2A01")
  message(FATAL_ERROR "import report: ${last_output}")
endif()
expect_status(0 "${TOOL}" check "${WORK}/tech.txt")
if(NOT last_output MATCHES "an exam has 3 questions")
  message(FATAL_ERROR "check summary: ${last_output}")
endif()

# A release with a question of three answers: an error, and the old pool stays as it was.
file(READ "${WORK}/tech.txt" before)
file(WRITE "${WORK}/broken.txt" "T1A Terms\nT1A01 (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n"
                                "T1A02 (B)\nQuestion?\nA. a\nB. b\nC. c\n~~\n")
expect_status(1 "${TOOL}" import "${WORK}/broken.txt" "${WORK}/tech.txt")
if(NOT last_output MATCHES "broken.txt:9: question T1A02 has 3 answers")
  message(FATAL_ERROR "import error: ${last_output}")
endif()
file(READ "${WORK}/tech.txt" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a failed import changed its output file")
endif()
expect_status(1 "${TOOL}" import "${WORK}/broken.txt" "${WORK}/new.txt")
if(EXISTS "${WORK}/new.txt")
  message(FATAL_ERROR "a failed import wrote its output file")
endif()

# A pool with line feeds alone is not clean.
file(WRITE "${WORK}/lf.txt" "G1A [    1] Rules\nG1A01|A Q?\na\nb\nc\nd\n")
expect_status(1 "${TOOL}" check "${WORK}/lf.txt")

# A directory is a file that cannot be read, not an empty release or pool.
expect_status(2 "${TOOL}" check "${WORK}")
if(NOT last_output MATCHES "cannot read .*: Is a directory")
  message(FATAL_ERROR "directory as a pool: ${last_output}")
endif()
expect_status(2 "${TOOL}" import "${WORK}" "${WORK}/out.txt")
if(NOT last_output MATCHES "cannot read .*: Is a directory" OR EXISTS "${WORK}/out.txt")
  message(FATAL_ERROR "directory as a release: ${last_output}")
endif()
expect_status(2 "${TOOL}" check "${WORK}/missing.txt")
expect_status(2 "${TOOL}" import "${WORK}/missing.txt" "${WORK}/out.txt")
expect_status(2 "${TOOL}")
expect_status(2 "${TOOL}" import only-one-argument)
file(REMOVE_RECURSE "${WORK}")
