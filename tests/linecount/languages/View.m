// "Objective-C" 9 lines 5 code 3 comments 1 blanks
#import <Foundation/Foundation.h>
/* a block
   comment */

int main(void) {
    NSLog(@"// not a comment"); return 0; // trailing
}
char q = '"';
