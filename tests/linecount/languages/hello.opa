// "Opa" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

function page() { <h1>Hello</h1> } // trailing
Server.start(Server.http, {~page, title: "// not a comment"})
page()
