// "WebIDL" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

[Exposed=Window] // trailing
interface Demo { attribute DOMString note; };
enum Kind { "//not-a-comment" };
