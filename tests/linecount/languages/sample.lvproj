<!-- "LabVIEW" 9 lines 3 code 4 comments 2 blanks -->
<!-- a comment -->
<?xml version="1.0" encoding="UTF-8"?>

<Project Type="Project">
</Project>
<!-- a block comment

   its end -->
