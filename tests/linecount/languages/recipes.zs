// "ZenScript" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

recipes.remove(<minecraft:stick>); # trailing
print("// not a comment");
val s = '# nor this';
