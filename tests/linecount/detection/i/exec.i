* exec.library offsets
_LVOAllocMem    equ -198
_LVOFreeMem     equ -210

CALLEXEC macro
        move.l  $4.w,a6
        jsr     _LVO\1(a6)
        endm
