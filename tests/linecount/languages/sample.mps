<!-- "JetBrains MPS" 9 lines 3 code 4 comments 2 blanks -->
<!-- a comment -->
<?xml version="1.0" encoding="UTF-8"?>

<model ref="r:1">
</model>
<!-- a block comment

   its end -->
