; Hello world for Linux x86-64 (NASM).
section .data
msg     db  "Hello", 10
len     equ $ - msg

section .text
global _start
_start:
    mov rax, 1
    mov rdi, 1
    mov rsi, msg
    mov rdx, len
    syscall
    mov rax, 60
    xor rdi, rdi
    syscall
