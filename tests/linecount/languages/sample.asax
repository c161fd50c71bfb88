<%-- "ASP.NET" 8 lines 2 code 4 comments 2 blanks --%>
<%-- a comment --%>
<%@ Page Language="C#" %> <%-- trailing --%>

<p>Hi</p>
<%-- a block comment

   its end --%>
