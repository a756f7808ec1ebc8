# The Debian package, made by CPack from what `cmake --install` installs: the programs in
# /usr/bin, their manual pages, the licence. `cmake --workflow --preset deb` builds it.

set(CPACK_PACKAGE_NAME dravochk)
set(CPACK_PACKAGE_VENDOR "The dravochk authors")
# Debian wants an address here; the project has none to give yet.
set(CPACK_PACKAGE_CONTACT "The dravochk authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "answer checker for the least-remainder task, with judging-system front-ends")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "dravochk judges answers to one optimisation task: a sum is spent on whole\n"
    "items at three prices so that as little as possible is left. It computes the\n"
    "least reachable remainder itself and writes one verdict line. Front-ends speak\n"
    "the protocols of testlib, ejudge, Kattis and DOMjudge, and CMS; a setter's kit\n"
    "writes reference answers, validates inputs, generates tests and whole problem\n"
    "packages. MIT licence.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Debian keeps a package's licence in /usr/share/doc/<package>/copyright, in its own format.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" license_text "${license_text}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: dravochk\n\nFiles: *\nCopyright: 2026 The dravochk authors\n"
     "License: MIT\n ${license_text}")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The C and C++ libraries' versions, as dpkg-shlibdeps (from dpkg-dev) finds them in the
# programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
