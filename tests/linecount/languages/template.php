<!-- "PHP" 20 lines 12 code 7 comments 1 blanks -->
<!DOCTYPE html>
<html>
<body>
<?php
// list the items
# one per line
foreach ($items as $item) {
    echo "<li>?> is text in a string</li>";
}
/* ?> inside a block comment
   does not end the code */
?>
<!-- back in the markup -->
<p><?= $title ?></p>

<script>
  // a script comment
</script>
</body></html>
