; NASM macros included by the boot sector
%macro outb 2
    mov dx, %1
    mov al, %2
    out dx, al
%endmacro
