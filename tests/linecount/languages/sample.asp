<!-- "Classic ASP" 8 lines 2 code 4 comments 2 blanks -->
<!-- a comment -->
<% Response.Write "hello" %> <!-- trailing -->

<p>Hi</p>
<!-- a block comment

   its end -->
