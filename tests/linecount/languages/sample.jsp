<%-- "Java Server Pages" 8 lines 2 code 4 comments 2 blanks --%>
<%-- a comment --%>
<%@ page language="java" %> <%-- trailing --%>

<p><%= x %></p>
<%-- a block comment

   its end --%>
