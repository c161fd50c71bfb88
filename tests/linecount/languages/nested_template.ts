// "TypeScript" 8 lines 6 code 2 comments 0 blanks
const items = ["a", "b"];
const html = `<ul>${items.map((i) => `
  // an item: text, not a comment
  <li>${i}</li>`).join("")}
</ul>`;
// a comment
console.log(html);
