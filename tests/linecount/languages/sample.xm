// "Logos" 9 lines 3 code 4 comments 2 blanks
// a comment line
%hook SpringBoard // trailing comment

- (void)x { NSLog(@"/* not a comment"); }
%end
/* a block comment

   its end */
