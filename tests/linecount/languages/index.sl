<!-- "Slash" 6 lines 4 code 1 comments 1 blanks -->
<ul>
<% for item in items { %>

  <li><%= item %></li>
<% } %></ul>
