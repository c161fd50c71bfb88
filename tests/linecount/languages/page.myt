<%doc> "Myghty" 7 lines 3 code 3 comments 1 blanks </%doc>
<%args>name</%args>
<%doc>
  a comment </%doc>

<p>Hello <% name %></p>
% m.write("done")
