# Warnings as an interface target: everything of ours links it, nothing of others sees it.
add_library(dravochk_warnings INTERFACE)

if(MSVC)
    target_compile_options(dravochk_warnings INTERFACE /W4 $<$<BOOL:${DRAVOCHK_WARNINGS_AS_ERRORS}>:/WX>)
else()
    target_compile_options(dravochk_warnings INTERFACE
        -Wall          # the common set of likely mistakes
        -Wextra        # more of them: unused parameters, signed/unsigned comparisons
        -Wpedantic     # no compiler extensions slip into portable code
        -Wconversion   # every narrowing of a value from outside has to be written out
        -Wsign-conversion # the same between signed and unsigned
        -Wshadow       # no name hides another: the task's one-letter names invite it
        -Wold-style-cast  # casts stay visible and searchable
        -Wnon-virtual-dtor
        -Wcast-align
        -Wdouble-promotion
        -Wformat=2     # printf formats are checked against their arguments
        -Wimplicit-fallthrough
        $<$<BOOL:${DRAVOCHK_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
