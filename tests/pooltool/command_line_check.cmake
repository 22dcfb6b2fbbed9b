# The pellora-pool command line: exit statuses, and no output file when the import fails.
# Arguments: -DTOOL=... -DFIXTURES=... -DWORK=... -DPDF_INPUT=1|0 -DPDF_PICTURES=1|0
# -DPDFTOTEXT=... (may be empty)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The study commands read the answer history: this check's own, never the user's.
set(ENV{PELLORA_HISTORY} "${WORK}/history.tsv")

function(expect_status expected)
  # A command that waits (on a named pipe, say) fails here instead of holding the suite.
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 60)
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
# The program takes the exact name first: a pool written under another case beside tech.txt is
# never read, and the import says so; written under the program's own name, it is read.
expect_status(0 "${TOOL}" import "${FIXTURES}/tech_release.txt" "${WORK}/TECH.TXT")
if(NOT last_output MATCHES "warning: pellora opens ${WORK}/tech.txt for element 2, not ${WORK}/TECH.TXT")
  message(FATAL_ERROR "a pool shadowed by another case: ${last_output}")
endif()
expect_status(0 "${TOOL}" import "${FIXTURES}/tech_release.txt" "${WORK}/tech.txt")
if(last_output MATCHES "pellora opens")
  message(FATAL_ERROR "a pool under the program's own name: ${last_output}")
endif()
file(REMOVE "${WORK}/TECH.TXT")
# Figures asked for from a text release: the pool is written, the figure is not, status 1.
expect_status(1 "${TOOL}" import --figures "${WORK}/text-figures" "${FIXTURES}/tech_release.txt"
  "${WORK}/tech.txt")
if(NOT last_output MATCHES "none of the 1 cited figures was written: figures are read from a PDF")
  message(FATAL_ERROR "figures of a text release: ${last_output}")
endif()

# The PDF release: the same pool as its text, and its figure written where the report says.
set(pdf "${FIXTURES}/general_layout.pdf")
if(PDF_INPUT AND PDF_PICTURES)
  expect_status(0 "${TOOL}" import "${pdf}" "${WORK}/general.txt" --figures "${WORK}/figures")
  if(NOT last_output MATCHES "G2E04: ${WORK}/figures/G2-1.png" OR
     NOT EXISTS "${WORK}/figures/G2-1.png")
    message(FATAL_ERROR "figures of the PDF release: ${last_output}")
  endif()
  # Pictures that cannot be told apart: the pages whole, a warning with the questions, status 1.
  expect_status(1 "${TOOL}" import "${FIXTURES}/figure_release_short.pdf" "${WORK}/short.txt"
    --figures "${WORK}/short-figures")
  if(NOT last_output MATCHES "which is which cannot be told.*questions concerned: T1A01" OR
     NOT EXISTS "${WORK}/short-figures/figures-on-page-3.png" OR NOT EXISTS "${WORK}/short.txt")
    message(FATAL_ERROR "figures that cannot be told apart: ${last_output}")
  endif()
  # A figures path that is a file: nothing written there, said, status 1.
  file(WRITE "${WORK}/a-file" "")
  expect_status(1 "${TOOL}" import "${FIXTURES}/figure_release.pdf" "${WORK}/r.txt"
    --figures "${WORK}/a-file")
  if(NOT last_output MATCHES "none of the 6 cited figures was written: cannot make")
    message(FATAL_ERROR "figures into a file: ${last_output}")
  endif()
elseif(PDF_INPUT)
  expect_status(1 "${TOOL}" import "${pdf}" "${WORK}/general.txt" --figures "${WORK}/figures")
  if(NOT last_output MATCHES "built without poppler's GLib interface")
    message(FATAL_ERROR "figures without the PDF library's pictures: ${last_output}")
  endif()
endif()
if(PDF_INPUT)
  expect_status(0 "${TOOL}" import "${FIXTURES}/general_layout.txt" "${WORK}/from_text.txt")
  file(READ "${WORK}/general.txt" from_pdf)
  file(READ "${WORK}/from_text.txt" from_text)
  if(NOT from_pdf STREQUAL from_text)
    message(FATAL_ERROR "the PDF and its text give different pools")
  endif()
  if(PDFTOTEXT)
    execute_process(COMMAND "${PDFTOTEXT}" -layout "${pdf}" "${WORK}/layout.txt")
    expect_status(0 "${TOOL}" import "${WORK}/layout.txt" "${WORK}/from_layout.txt")
    file(READ "${WORK}/from_layout.txt" from_layout)
    if(NOT from_pdf STREQUAL from_layout)
      message(FATAL_ERROR "the PDF and its pdftotext -layout text give different pools")
    endif()
  endif()
  # PDFs that cannot be read: cut short, without a page, a page whose content is damaged. Each
  # is status 2, told apart from a readable release that holds no question (status 1).
  file(WRITE "${WORK}/damaged.pdf" "%PDF-1.4
no more
")
  file(WRITE "${WORK}/no_page.pdf" "%PDF-1.4
1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj
2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj
trailer <</Root 1 0 R>>
%%EOF
")
  file(WRITE "${WORK}/damaged_page.pdf" "%PDF-1.4
1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj
2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj
3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R>> endobj
4 0 obj <</Length 24 /Filter /FlateDecode>> stream
not deflated at all, no
endstream endobj
trailer <</Root 1 0 R>>
%%EOF
")
  foreach(name damaged no_page damaged_page)
    expect_status(2 "${TOOL}" import "${WORK}/${name}.pdf" "${WORK}/${name}.txt")
    if(NOT last_output MATCHES "cannot read .*${name}.pdf: " OR EXISTS "${WORK}/${name}.txt")
      message(FATAL_ERROR "${name} PDF: ${last_output}")
    endif()
  endforeach()
  file(WRITE "${WORK}/no_question.pdf" "%PDF-1.4
1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj
2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj
3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources <</Font <</F1 5 0 R>>>>>> endobj
4 0 obj <</Length 44>> stream
BT /F1 12 Tf 72 720 Td (No pool here) Tj ET
endstream endobj
5 0 obj <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>> endobj
trailer <</Root 1 0 R>>
%%EOF
")
  expect_status(1 "${TOOL}" import "${WORK}/no_question.pdf" "${WORK}/no_question.txt")
  if(NOT last_output MATCHES "no question found")
    message(FATAL_ERROR "release without a question: ${last_output}")
  endif()
else()
  expect_status(2 "${TOOL}" import "${pdf}" "${WORK}/general.txt")
  if(NOT last_output MATCHES "PDF input was not built into" OR
     NOT last_output MATCHES "pdftotext -layout")
    message(FATAL_ERROR "PDF without PDF input: ${last_output}")
  endif()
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

# A directory is a file that cannot be read, not an empty release or pool; a named pipe is
# refused at once, as the study commands refuse it, not waited on for a writer.
set(unreadable "${WORK}|Is a directory")
execute_process(COMMAND mkfifo "${WORK}/fifo" RESULT_VARIABLE made)
if(made EQUAL 0)
  list(APPEND unreadable "${WORK}/fifo|not a plain file")
endif()
foreach(case IN LISTS unreadable)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 input)
  list(GET case 1 reason)
  expect_status(2 "${TOOL}" check "${input}")
  if(NOT last_output MATCHES "cannot read .*: ${reason}")
    message(FATAL_ERROR "${input} as a pool: ${last_output}")
  endif()
  expect_status(2 "${TOOL}" import "${input}" "${WORK}/out.txt")
  if(NOT last_output MATCHES "cannot read .*: ${reason}" OR EXISTS "${WORK}/out.txt")
    message(FATAL_ERROR "${input} as a release: ${last_output}")
  endif()
endforeach()
file(REMOVE "${WORK}/fifo")
expect_status(2 "${TOOL}" check "${WORK}/missing.txt")
expect_status(2 "${TOOL}" import "${WORK}/missing.txt" "${WORK}/out.txt")
expect_status(2 "${TOOL}")
expect_status(2 "${TOOL}" import only-one-argument)

# The study commands: a missing log is named; a drill pool is written and checks clean.
expect_status(2 "${TOOL}" progress --log "${WORK}/missing.log" "${WORK}")
if(NOT last_output MATCHES "missing.log: File not found")
  message(FATAL_ERROR "progress without a log: ${last_output}")
endif()
string(ASCII 26 ctrl_z)
file(WRITE "${WORK}/PELLORA.LOG"
  "12-22-2026 14:22:05   Questions= 3   Grade= 66%   Incorrect Questions:\r\nT2A02 \r\n\r\n${ctrl_z}")
expect_status(0 "${TOOL}" progress "${WORK}")
if(NOT last_output MATCHES "1 run, 1 exam")
  message(FATAL_ERROR "progress: ${last_output}")
endif()
expect_status(0 "${TOOL}" drill "${WORK}/tech.txt" "${WORK}/drill")
expect_status(0 "${TOOL}" check "${WORK}/drill/tech.txt")
if(NOT last_output MATCHES "1 group, 1 question")
  message(FATAL_ERROR "drill pool: ${last_output}")
endif()
expect_status(2 "${TOOL}" drill "${WORK}/tech.txt")
expect_status(2 "${TOOL}" review --runs 0 "${WORK}")

# Output that is lost is a failure with its reason, whatever the command.
if(EXISTS /dev/full)
  foreach(command "--help" "check;${WORK}/tech.txt" "progress;${WORK}" "review;${WORK}"
                  "drill;${WORK}/tech.txt;${WORK}/drill"
                  "import;${FIXTURES}/tech_release.txt;${WORK}/again.txt")
    expect_status(2 sh -c "exec \"$0\" \"$@\" > /dev/full" "${TOOL}" ${command})
    if(NOT last_output MATCHES "pellora-pool: cannot write to standard output: No space left on device\n$")
      message(FATAL_ERROR "${command} to a full device: ${last_output}")
    endif()
  endforeach()
endif()

# Standard output is brought up to date before each message on standard error, so that where
# the two meet they keep the order they were written in.
file(WRITE "${WORK}/order.log"
  "12-22-2026 14:22:05   Questions= 3   Grade= 33%   Incorrect Questions:\r\nT2A02 T9Z99 \r\n\r\n")
expect_status(2 sh -c "exec \"$0\" \"$@\" 2>&1" "${TOOL}" drill --log "${WORK}/order.log"
  "${WORK}/tech.txt" "${WORK}/lf.txt/drill")
if(NOT last_output MATCHES "^Missed but no longer in [^\n]*: T9Z99[.]\npellora-pool: cannot write ")
  message(FATAL_ERROR "order of standard output and standard error: ${last_output}")
endif()

# Memory that runs out is said as such, with the trouble status: a sparse file of a gigabyte is
# read whole, under a limit well below that. The sanitizers reserve far more address space than
# any such limit at start, so a sanitized build cannot run under it.
set(made 1)
if(NOT SANITIZED)
  execute_process(COMMAND truncate -s 1G "${WORK}/huge.txt" RESULT_VARIABLE made)
endif()
if(made EQUAL 0)
  foreach(command "check;${WORK}/huge.txt" "import;${WORK}/huge.txt;${WORK}/out.txt")
    expect_status(2 sh -c "ulimit -v 400000 && exec \"$0\" \"$@\"" "${TOOL}" ${command})
    if(NOT last_output STREQUAL "pellora-pool: Out of memory\n")
      message(FATAL_ERROR "${command} out of memory: ${last_output}")
    endif()
  endforeach()
  file(REMOVE "${WORK}/huge.txt")
endif()

# An output file that reaches the file size limit (ulimit -f, 512-byte blocks in sh) is a write
# failure with its reason; the file beside it that the output is written to is gone.
foreach(command "import;${FIXTURES}/tech_release.txt;${WORK}/limited/tech.txt"
                "drill;--skip;0;${WORK}/tech.txt;${WORK}/limited")
  file(REMOVE_RECURSE "${WORK}/limited")
  file(MAKE_DIRECTORY "${WORK}/limited")
  expect_status(2 sh -c "ulimit -f 1 && exec \"$0\" \"$@\"" "${TOOL}" ${command})
  file(GLOB left "${WORK}/limited/*")
  if(NOT last_output MATCHES "cannot write ${WORK}/limited/tech.txt: File too large" OR left)
    message(FATAL_ERROR "${command} at the file size limit: ${last_output}\nleft: ${left}")
  endif()
endforeach()

# The output of an import is never its release, under whatever name.
file(COPY "${FIXTURES}/tech_release.txt" DESTINATION "${WORK}/same")
file(READ "${WORK}/same/tech_release.txt" release)
foreach(output "${WORK}/same/tech_release.txt" "${WORK}/same/../same/tech_release.txt")
  expect_status(2 "${TOOL}" import "${WORK}/same/tech_release.txt" "${output}")
  file(READ "${WORK}/same/tech_release.txt" after)
  if(NOT last_output MATCHES "is the release itself" OR NOT release STREQUAL after)
    message(FATAL_ERROR "import over its release: ${last_output}")
  endif()
endforeach()

# diff, as diff(1): 0 for the same questions, 1 for a change, 2 for a file of neither kind; a
# release is imported first.
expect_status(0 "${TOOL}" diff "${FIXTURES}/tech_release.txt" "${WORK}/tech.txt")
expect_status(1 "${TOOL}" diff --json "${FIXTURES}/pool_first.txt" "${FIXTURES}/pool_erratum.txt")
if(NOT last_output MATCHES "\"withdrawn\": \\[\"T1B02\"\\]")
  message(FATAL_ERROR "diff of an erratum: ${last_output}")
endif()
expect_status(2 "${TOOL}" diff "${FIXTURES}/study.log" "${WORK}/tech.txt")
if(PDF_INPUT)
  expect_status(1 "${TOOL}" diff "${FIXTURES}/figure_release.pdf" "${WORK}/tech.txt")
endif()

# The capture of progress in the README is what the tool shows on the sample pools.
get_filename_component(SOURCE "${FIXTURES}/../../.." ABSOLUTE)
execute_process(COMMAND "${TOOL}" progress --log tests/pooltool/fixtures/study.log examples
  WORKING_DIRECTORY "${SOURCE}" OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(shown "${err}${out}")
string(FIND "${shown}" "\nElement 3" end)
string(SUBSTRING "${shown}" 0 ${end} shown)
file(READ "${SOURCE}/README.md" readme)
string(FIND "${readme}" "${shown}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "README's capture of progress differs from its output:\n${shown}")
endif()
file(REMOVE_RECURSE "${WORK}")
