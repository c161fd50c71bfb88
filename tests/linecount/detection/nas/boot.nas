; boot sector
        org 0x7c00
        bits 16
start:
        mov ax, 0x0003
        int 0x10
        jmp $
        times 510 - ($ - $$) db 0
        dw 0xaa55
