<!-- "Genshi" 9 lines 3 code 4 comments 2 blanks -->
<!-- a comment -->
<html xmlns:py="http://genshi.edgewall.org/">

<p title="x">${name}</p>
</html>
<!-- a block comment

   its end -->
