// Where DOS starts DRAVOCHK.COM. The code is 16-bit but uses the 386's 32-bit registers and
// addressing, so the upper half of ESP must be clear before anything addresses the stack, and
// the zeroed data DOS does not zero must be zeroed here. Exit status: main's, through AH = 4Ch.
// With too little memory for the stack there is no verdict to give: status 255, as when the line
// cannot be written.

int main();

__asm__(R"(
    .section .text.start, "ax", @progbits
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    cmpl $__stack_floor, %esp
    jb 1f
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorl %eax, %eax
    rep stosb
    call main
    movb $0x4c, %ah
    int $0x21
1:
    movw $0x4cff, %ax
    int $0x21
    .text
)");
