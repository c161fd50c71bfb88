// "JavaScript" 12 lines 7 code 3 comments 2 blanks
const a = 'it\'s // not a comment';
const t = `template
// still the template
`;

/* a block */
function f() {
  return "/*"; // an opener in a string
}

// end
