# The marks of the hardening flags (cmake/hardening.cmake) in what was built, as Debian's lintian
# and hardening-check look for them:
#   -z relro          a GNU_RELRO segment in each program
#   -z now            BIND_NOW among each dynamic program's flags (a static one binds nothing)
#   PIE               each program an ELF of type DYN
#   stack protector   calls to __stack_chk_fail
#   _FORTIFY_SOURCE   calls to glibc's checked functions, such as __printf_chk or __memcpy_chk
# A static program holds the C library's own calls to both, so there the last two are looked for
# in our libraries, which hold only our code, and in a dynamic program among what it imports.
# cmake -DREADELF=... -DPROGRAMS=a;b -DLIBRARIES=c.a;d.a -DPIE=ON|OFF -DFORTIFIED=1|0
#       -P hardening.cmake

cmake_policy(VERSION 3.25)

set(faults "")
set(fortified_somewhere OFF)
function(read_elf file out)
    execute_process(COMMAND ${READELF} -W ${ARGN} ${file} OUTPUT_VARIABLE text
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf ${ARGN} ${file}: ${status}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    read_elf(${program} elf --file-header --program-headers --dynamic --dyn-syms)
    if(NOT elf MATCHES "GNU_RELRO")
        list(APPEND faults "${name}: no GNU_RELRO segment (-z relro)")
    endif()
    if(PIE AND NOT elf MATCHES "Type: +DYN ")
        list(APPEND faults "${name}: not position-independent (PIE)")
    endif()
    if(elf MATCHES "Dynamic section at offset")
        if(NOT elf MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW")
            list(APPEND faults "${name}: not bound at start (-z now)")
        endif()
        if(NOT elf MATCHES " UND __stack_chk_fail")
            list(APPEND faults "${name}: no stack protector (__stack_chk_fail)")
        endif()
        if(FORTIFIED AND NOT elf MATCHES " UND __[a-z0-9_]+_chk@")
            list(APPEND faults "${name}: no fortified function (_FORTIFY_SOURCE)")
        endif()
    endif()
endforeach()
foreach(library IN LISTS LIBRARIES)
    get_filename_component(name ${library} NAME)
    read_elf(${library} elf --syms)
    if(NOT elf MATCHES " UND __stack_chk_fail")
        list(APPEND faults "${name}: no stack protector (__stack_chk_fail)")
    endif()
    if(elf MATCHES " UND __[a-z0-9_]+_chk\n")
        set(fortified_somewhere ON)
    endif()
endforeach()
if(FORTIFIED AND LIBRARIES AND NOT fortified_somewhere)
    list(APPEND faults "no fortified function in any library (_FORTIFY_SOURCE)")
endif()
if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "${faults}")
endif()
message(STATUS "every program and library hardened")
