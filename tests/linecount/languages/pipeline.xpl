<!-- "XProc" 7 lines 3 code 3 comments 1 blanks -->
<p:pipeline xmlns:p="http://www.w3.org/ns/xproc" version="1.0">
  <!-- a comment
       -->

  <p:identity/>
</p:pipeline>
