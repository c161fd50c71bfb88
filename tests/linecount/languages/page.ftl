<#-- "FreeMarker" 7 lines 2 code 4 comments 1 blanks -->
<h1>${title}</h1>
<#-- a multi-line
     comment -->

<p>${body}</p>
[#-- square bracket comment --]
