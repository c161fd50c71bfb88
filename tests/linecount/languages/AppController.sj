// "Objective-J" 8 lines 4 code 3 comments 1 blanks
@import <Foundation/CPObject.j>
/* a block
   comment */

@implementation AppController : CPObject // trailing
- (void)hello { CPLog("// not a comment"); }
@end
