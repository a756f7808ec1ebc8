# cmake -DFROM=file -DTO=file -DMODE=755|644 -P dist-file.cmake: a copy with exactly these
# permissions, whatever the umask or the source's own.
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${FROM}" "${TO}")
if(MODE STREQUAL "755")
    file(CHMOD "${TO}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
else()
    file(CHMOD "${TO}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
