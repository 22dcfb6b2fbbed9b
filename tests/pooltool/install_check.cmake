# Installs the build into a scratch prefix and checks that both programs and their manual pages
# land in the usual places and that the installed pellora-pool runs.
# Arguments: -DBUILD_DIR=... -DPREFIX=...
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
