# Exit with status 0 (x86-64 Linux).
        .text
        .globl  _start
_start:
        movq    $60, %rax
        xorq    %rdi, %rdi
        syscall
