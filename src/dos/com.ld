/* DRAVOCHK.COM. DOS loads the file at offset 0x100 of a segment, behind the program segment
   prefix, sets CS = DS = ES = SS to it and SP near its top, and jumps to the first byte. Code,
   data, the zeroed data and the stack must all fit the segment's 64 KiB. Linked as ELF, then
   copied out as bytes (src/dos/CMakeLists.txt): the linker drops unused sections only from ELF
   output, and linked straight to bytes the .COM kept every function of the core, used or not. */
ENTRY(_start)

/* The deepest call chain, through the reading buffer, takes under 5 KiB (gcc -fstack-usage). */
__stack_size = 0x4000;

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Nothing runs constructors of static objects here: there must be none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    __stack_floor = __bss_end + __stack_size;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gnu.*) }
}

ASSERT(SIZEOF(.init_array) == 0, "DRAVOCHK.COM: static objects with constructors are not supported")
ASSERT(__stack_floor <= 0xFFFE, "DRAVOCHK.COM: code, data and stack do not fit one 64 KiB segment")
