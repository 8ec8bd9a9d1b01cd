# Installing and packaging: both programs, their manual pages (gzipped),
# the user manual the viewer's help names (plain text made from its
# manual page), VEXA2GUI.BIN (resources/), the documentation with an
# example [VEXA2] section, the copyright and the changelog, and the
# systemd units of the hourly check with their settings file. `cpack -G
# DEB` makes a Debian package from the same rules, for the same prefix,
# so that the viewer finds its resource file there too.
include(GNUInstallDirs)

find_program(VX2_GZIP gzip REQUIRED)
find_program(VX2_GROFF groff)
if(NOT VX2_GROFF)
  message(FATAL_ERROR "groff (Debian's groff-base) is needed to make the "
                      "user manual VX2V111.DOC from docs/vexa2.1")
endif()

set(VX2_MAINTAINER "VEXA-II maintainers <maintainers@vexa2.example.org>"
    CACHE STRING "The maintainer named by the Debian package")
set(VX2_PACKAGE_VERSION 1.11)
set(VX2_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vexa2)
set(VX2_DEFAULT_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default/vx2check)
set(VX2_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)

# A file compressed as Debian wants it: best compression, no name or time
# stamp inside, so that the same input gives the same bytes.
function(vx2_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${VX2_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()

set(VX2_MANUAL ${VX2_PACKAGE_FILES}/VX2V111.DOC)
add_custom_command(
  OUTPUT ${VX2_MANUAL}
  COMMAND ${VX2_GROFF} -man -Tascii -P-cbou -rLL=78n -rHY=0
          ${CMAKE_SOURCE_DIR}/docs/vexa2.1 > ${VX2_MANUAL}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/vexa2.1
  COMMENT "Making the user manual VX2V111.DOC")

set(VX2_PACKAGE_OUTPUTS ${VX2_MANUAL})
foreach(page vexa2.1 vx2check.1)
  vx2_gzip(${CMAKE_SOURCE_DIR}/docs/${page} ${VX2_PACKAGE_FILES}/${page}.gz)
  list(APPEND VX2_PACKAGE_OUTPUTS ${VX2_PACKAGE_FILES}/${page}.gz)
endforeach()
configure_file(packaging/debian/changelog.in
               ${VX2_PACKAGE_FILES}/changelog @ONLY)
vx2_gzip(${VX2_PACKAGE_FILES}/changelog ${VX2_PACKAGE_FILES}/changelog.gz)
list(APPEND VX2_PACKAGE_OUTPUTS ${VX2_PACKAGE_FILES}/changelog.gz)
add_custom_target(vx2packagefiles ALL DEPENDS ${VX2_PACKAGE_OUTPUTS})

configure_file(packaging/debian/copyright.in ${VX2_PACKAGE_FILES}/copyright
               @ONLY)
foreach(unit vx2check.service vx2check.timer)
  configure_file(packaging/systemd/${unit}.in ${VX2_PACKAGE_FILES}/${unit}
                 @ONLY)
endforeach()
configure_file(packaging/default.in ${VX2_PACKAGE_FILES}/vx2check COPYONLY)

install(TARGETS vexa2 vx2check DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VX2_PACKAGE_FILES}/vexa2.1.gz ${VX2_PACKAGE_FILES}/vx2check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VX2_MANUAL} DESTINATION ${CMAKE_INSTALL_DATADIR}/vexa2)
install(FILES docs/vx2check-json.md ${VX2_PACKAGE_FILES}/copyright
              ${VX2_PACKAGE_FILES}/changelog.gz
        DESTINATION ${VX2_DOC_DIR})
install(FILES packaging/examples/vexa2-section.ini
        DESTINATION ${VX2_DOC_DIR}/examples)
# systemd reads units from PREFIX/lib/systemd/system for /usr and
# /usr/local alike.
install(FILES ${VX2_PACKAGE_FILES}/vx2check.service
              ${VX2_PACKAGE_FILES}/vx2check.timer
        DESTINATION lib/systemd/system)
install(FILES ${VX2_PACKAGE_FILES}/vx2check
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default)

set(CPACK_PACKAGE_NAME vexa2)
set(CPACK_PACKAGE_VERSION ${VX2_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "viewer, checker and repair tool for BRIQ-family BBS network packets")
set(CPACK_PACKAGE_DESCRIPTION
    "VEXA-II is a full-screen text-mode tool for the sysop of a BBS in a
BRIQ-family store-and-forward message network. Run in the BBS's main
directory, it reads the BBS's configuration, its networks and their node
lists, pre-scans a network packet item by item and repairs its damage, and
lets the sysop browse, tag, search, delete, extract and rewrite its items.
.
vx2check checks every packet of the BBS without changing a byte, for cron,
a systemd timer or Prometheus's node exporter, and repairs the damaged
ones on request.")
set(CPACK_PACKAGE_CONTACT "${VX2_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "prometheus-node-exporter")
# The settings file of the units is the sysop's: an upgrade keeps it.
file(WRITE ${VX2_PACKAGE_FILES}/control/conffiles "${VX2_DEFAULT_FILE}\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${VX2_PACKAGE_FILES}/control/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
