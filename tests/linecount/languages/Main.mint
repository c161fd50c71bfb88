// "Mint" 8 lines 5 code 2 comments 1 blanks
component Main {
  /* a comment */
  fun render : Html { // trailing

    <div>"// not a comment"</div>
  }
  fun now : Number { `Date.now()` }
