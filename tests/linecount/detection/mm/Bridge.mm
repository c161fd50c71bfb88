#import <Foundation/Foundation.h>
#include <string>

// Converts between the two string types.
NSString *ToNSString(const std::string &s) {
    return [NSString stringWithUTF8String:s.c_str()];
}
