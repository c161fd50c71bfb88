* Copy a block of longwords.
* a0: source, a1: destination, d0: count
CopyLongs:
        subq.w  #1,d0
.loop:  move.l  (a0)+,(a1)+
        dbra    d0,.loop
        rts
