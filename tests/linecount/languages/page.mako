## "Mako" 8 lines 3 code 4 comments 1 blanks
<%doc>
  a block comment
</%doc>

% for row in rows:
  <p>${row.name} ## not at a line start</p>
% endfor
