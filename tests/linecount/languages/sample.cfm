<!--- "ColdFusion" 8 lines 2 code 4 comments 2 blanks --->
<!--- a comment --->
<cfset x = 1> <!--- trailing --->

<cfoutput>#x#</cfoutput>
<!--- a block comment

   its end --->
