# Installs the build into a scratch prefix and checks that both programs and their manual pages
# land in the usual places and that the installed pellora-pool runs; with PDF input, that it
# finds its PDF module where it was installed, and that without the module only the reading of
# a PDF fails, and says why.
# Arguments: -DBUILD_DIR=... -DPREFIX=... -DPDF_INPUT=1|0 -DPDF=... (a PDF release)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
include(GNUInstallDirs)
foreach(file ${CMAKE_INSTALL_BINDIR}/pellora ${CMAKE_INSTALL_BINDIR}/pellora-pool
             ${CMAKE_INSTALL_MANDIR}/man1/pellora.1 ${CMAKE_INSTALL_MANDIR}/man1/pellora-pool.1)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/${CMAKE_INSTALL_BINDIR}/pellora-pool" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^pellora-pool [0-9]")
  message(FATAL_ERROR "installed pellora-pool --version: ${status} ${version}")
endif()
if(PDF_INPUT)
  set(tool "${PREFIX}/${CMAKE_INSTALL_BINDIR}/pellora-pool")
  set(module "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/pellora/pellora-pool-pdf.so")
  if(NOT EXISTS "${module}")
    message(FATAL_ERROR "not installed: ${module}")
  endif()
  execute_process(COMMAND "${tool}" import "${PDF}" "${PREFIX}/pool.txt"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT EXISTS "${PREFIX}/pool.txt")
    message(FATAL_ERROR "installed pellora-pool import of a PDF: ${status} ${out}${err}")
  endif()
  file(REMOVE "${module}")
  execute_process(COMMAND "${tool}" import "${PDF}" "${PREFIX}/again.txt"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES
     "^pellora-pool: cannot load pellora-pool-pdf.so, which reads PDF releases: .+\n$")
    message(FATAL_ERROR "import without the PDF module: ${status} ${err}")
  endif()
  execute_process(COMMAND "${tool}" check "${PREFIX}/pool.txt" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "check without the PDF module: ${status} ${err}")
  endif()
endif()
# The manual pages must format without a warning.
find_program(GROFF groff)
if(GROFF)
  foreach(page pellora.1 pellora-pool.1)
    execute_process(COMMAND "${GROFF}" -man -ww -z "${PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/${page}"
                    RESULT_VARIABLE status ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "${page}: ${warnings}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${PREFIX}")
