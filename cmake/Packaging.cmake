# SPDX-License-Identifier: MIT
# Debian packages, one per install component (scripts/package builds them into
# build/packages/). Their names are set in Install.cmake, where the documentation
# folders take them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vaskor)
set(CPACK_PACKAGE_VENDOR "Vaskor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(VASKOR_PACKAGE_MAINTAINER "Vaskor developers <vaskor@example.com>" CACHE STRING
    "Maintainer field of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VASKOR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE vaskor)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The install rules run as for `cmake --install`, under the packages' prefix, so the
# pkg-config file and the settings file land where they do on the installed system.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development demo virtualprinter cli service)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_COMPONENT_DEMO_DEPENDS library)

# Dependencies on system libraries come from the binaries; dpkg-shlibdeps finds our own
# library in the build folder, and the package of it is named above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${VASKOR_PACKAGE_library})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# The trigger replaces the ldconfig calls CPack writes into postinst and postrm.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigCalls.cmake)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "ESC/POS receipt printer driver library
The Vaskor driver library prints to thermal receipt printers that speak
ESC/POS, over a serial port, a USB printer device, raw TCP or a CUPS
queue: formatted text in three code tables, cuts, the cash drawer, ten
barcode symbologies and QR Codes, PNG and JPEG pictures, the Brazilian
fiscal receipts (DANFE NFC-e and CF-e-SAT extract) from their XML, and
the printer's status. The port and the printer's settings are read from
VASKOR.INI.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${VASKOR_PACKAGE_development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "ESC/POS receipt printer driver library - development files
The header Vaskor_Declaracoes.h, the manual page Vaskor_Framework(3), a
pkg-config file (vaskor-framework) and a CMake package
(find_package(VaskorFramework), target Vaskor::Framework) for programs that
print through the Vaskor driver library.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME ${VASKOR_PACKAGE_demo})
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "receipt printer test window
Vaskor_Demo tries a thermal receipt printer through the Vaskor driver
library: text with bold, expanded and underlined print, cuts, the cash
drawer, paper feed, barcodes and QR Codes, the printer's status and
NFC-e and CF-e-SAT fiscal receipts, with example documents to try. The
port it prints to is kept in /etc/VASKOR.INI.")
file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/VASKOR.INI\n")
set(CPACK_DEBIAN_DEMO_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)

set(CPACK_DEBIAN_VIRTUALPRINTER_PACKAGE_NAME ${VASKOR_PACKAGE_virtualprinter})
set(CPACK_DEBIAN_VIRTUALPRINTER_PACKAGE_SECTION devel)
# The paper's text is drawn in DejaVu Sans Mono, as are the previews of the two below; the
# libraries found by dpkg-shlibdeps are added to these.
set(VASKOR_PAPER_FONT fonts-dejavu-core)
set(CPACK_DEBIAN_VIRTUALPRINTER_PACKAGE_DEPENDS ${VASKOR_PAPER_FONT})
set(CPACK_COMPONENT_VIRTUALPRINTER_DESCRIPTION
    "ESC/POS receipt printer in software, printing to PNG files
vaskor-virtual-printer listens on TCP or a pseudo-terminal like a thermal
receipt printer, saves every receipt it prints as a PNG image with a
transcript and the raw bytes, and answers status queries from a simulated
state, so that printing programs can be tried without a printer.")

# The terminal tool has a package of its own, so that a point-of-sale machine reached over
# SSH can have it without a desktop: it needs no display (Qt's GUI library draws its --png
# pictures on the offscreen platform), and it carries the library's code.
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${VASKOR_PACKAGE_cli})
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS ${VASKOR_PAPER_FONT})
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "receipt printer test program for a terminal
vaskor tries a thermal receipt printer from a terminal or a script, with the
code of the Vaskor driver library: the printer's status (with an exit status
for scripts and JSON), text, paper feed, cuts, the cash drawer, barcodes, QR
Codes, pictures, NFC-e and CF-e-SAT fiscal receipts, raw bytes and a test
page. It lists the printer ports and devices of the machine and which of
them answer. It needs no display.")

# The print service: the library's code within it, the virtual printer's paper for its
# previews (Qt's GUI library on its offscreen platform: no display), and a systemd unit.
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME ${VASKOR_PACKAGE_service})
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS ${VASKOR_PAPER_FONT})
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
    "print service for web point-of-sale pages and programs
vaskor-service lets point-of-sale programs that run in a browser, or are
written in any language, print on the shop's receipt printers through an
HTTP API on the loopback addresses: DANFE NFC-e and CF-e-SAT receipts from
their XML, text, pictures, raw ESC/POS bytes, cuts and the cash drawer, with
the printer's real status. Jobs wait in a queue on disk that loses none and
prints none twice; only the shop's paired or listed web origins, and
programs with a token made on the till, may print. It shows a preview of any
job as the paper would come out, and serves the JavaScript client and the
operator's page (the printers, the queue, the last receipts, the pairings).")

include(CPack)
