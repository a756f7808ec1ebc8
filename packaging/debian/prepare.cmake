# Run by CPack on the staged files, before the .deb is made from them (CPACK_PRE_BUILD_SCRIPTS):
# what Debian's policy wants of a package and a plain `cmake --install` does not.
#   - manual pages compressed with gzip -9n (no name or time stamp in them, so the bytes depend
#     on the page alone);
#   - the Debian changelog as usr/share/doc/dravochk/changelog.Debian.gz;
#   - the licence in usr/share/doc/dravochk/copyright only (written by cmake/package.cmake), not
#     also as a file of its own;
#   - lintian's overrides, each with its reason, in usr/share/lintian/overrides/dravochk;
#   - no .comment section in the programs: the compiler's name and version, which strip
#     without arguments leaves and dh_strip takes out.
# The CPACK_DRAVOCHK_ variables come from cmake/package.cmake, through CPack's configuration.

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(NOT IS_DIRECTORY ${root}/usr/bin)
    # CPack puts the staged tree one level down for some generators.
    file(GLOB root LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
endif()
set(doc ${root}/usr/share/doc/dravochk)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}")
    endif()
endfunction()

file(GLOB pages ${root}/usr/share/man/man*/*.[1-9])
if(NOT pages)
    message(FATAL_ERROR "no manual pages under ${root}/usr/share/man")
endif()
foreach(page IN LISTS pages)
    run(gzip -9nf ${page})
endforeach()

file(COPY_FILE ${CPACK_DRAVOCHK_CHANGELOG} ${doc}/changelog.Debian)
run(gzip -9nf ${doc}/changelog.Debian)
file(REMOVE ${doc}/LICENSE)

file(MAKE_DIRECTORY ${root}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_DRAVOCHK_LINTIAN_OVERRIDES} ${root}/usr/share/lintian/overrides/dravochk)

file(GLOB programs ${root}/usr/bin/*)
foreach(program IN LISTS programs)
    run(${CPACK_DRAVOCHK_OBJCOPY} --remove-section=.comment ${program})
endforeach()
