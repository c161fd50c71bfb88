<%-- "Groovy Server Pages" 9 lines 3 code 4 comments 2 blanks --%>
<%-- a comment --%>
<html> <%-- trailing --%>

<p>${name}</p>
</html>
<%-- a block comment

   its end --%>
