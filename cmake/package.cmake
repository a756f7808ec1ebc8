# The Debian package, made by CPack from what `cmake --install` installs: the programs in
# /usr/bin, their manual pages, the licence. `cmake --workflow --preset deb` builds it.

set(CPACK_PACKAGE_NAME dravochk)
set(CPACK_PACKAGE_VENDOR "The dravochk authors")
# Debian wants an address here, and in the changelog's entries; the project has none to give yet,
# so lintian's tags for both are overridden (packaging/debian/lintian-overrides) until it has one.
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
# The first packaging of this version: 1.0.0-1. Its changelog's first entry must be for it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(DRAVOCHK_DEB_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${DRAVOCHK_DEB_CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^dravochk \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog begins with \"${changelog_top}\", not with "
                        "an entry for ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
endif()
# Compressed manual pages, the changelog, lintian's overrides, no .comment:
# packaging/debian/prepare.cmake.
find_program(DRAVOCHK_DEB_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/prepare.cmake)
# (CPack hands its scripts the variables whose names begin with CPACK_.)
set(CPACK_DRAVOCHK_CHANGELOG ${DRAVOCHK_DEB_CHANGELOG})
set(CPACK_DRAVOCHK_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides)
set(CPACK_DRAVOCHK_OBJCOPY ${DRAVOCHK_DEB_OBJCOPY})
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
# dravochk-package typesets the statement's PDF with lualatex when it is there (and says so, and
# writes the rest, when it is not): the TeX packages it names in that note.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "texlive-luatex, texlive-latex-recommended, fonts-lmodern")
set(CPACK_STRIP_FILES ON)
include(CPack)
