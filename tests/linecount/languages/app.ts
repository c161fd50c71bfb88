// "TypeScript" 10 lines 5 code 4 comments 1 blanks
/* a block
   comment */
const s: string = `template
// not a comment`;

function f(): string { return "/*"; } // trailing
// end
export { f, s };
const c = '// x';
