/* "Linker Script" 7 lines 4 code 2 comments 1 blanks */
ENTRY(_start)
/* a comment */

SECTIONS {
  .text : { *(.text) }
}
