// "KRL" 9 lines 3 code 4 comments 2 blanks
// a comment line
ruleset hello { // trailing comment

  rule r { select when web pageview ".*" notify("/* not a comment", "x"); }
}
/* a block comment

   its end */
