<!-- "XSLT" 7 lines 4 code 2 comments 1 blanks -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- a comment -->

<xsl:template match="/"><p>x</p></xsl:template>
<xsl:variable name="v"><![CDATA[<!--]]></xsl:variable>
</xsl:stylesheet>
