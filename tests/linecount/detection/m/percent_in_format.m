#import <Foundation/Foundation.h>

int main(int argc, const char *argv[]) {
    @autoreleasepool {
        double ratio = 0.25;
        NSLog(@"%.1f%% done", ratio * 100);
    }
    return 0;
}
