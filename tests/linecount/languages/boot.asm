; "Assembly" 8 lines 5 code 2 comments 1 blanks
section .data
msg db "; not a comment", 0
    ; indented comment

section .text
mov eax, 1 ; trailing
mov al, ';'
