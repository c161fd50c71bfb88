; Multiply d0 by 10.
        section code
Times10:
        move.l  d0,d1
        lsl.l   #3,d0
        add.l   d1,d0
        add.l   d1,d0
        rts
