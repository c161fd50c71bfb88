// "Objective-C++" 8 lines 5 code 2 comments 1 blanks
#import <Foundation/Foundation.h>
#include <string>

std::string s = R"(// raw)";
/* a block */
void f() { NSLog(@"/* not */"); }
char q = '"';
