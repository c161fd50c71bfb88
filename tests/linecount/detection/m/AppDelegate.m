#import "AppDelegate.h"

@implementation AppDelegate

- (void)applicationDidFinishLaunching:(NSNotification *)notification {
    // Nothing to restore on the first launch.
    [self.window makeKeyAndOrderFront:nil];
}

- (IBAction)refresh:(id)sender {
    NSLog(@"refresh from %@", sender);
}

@end
