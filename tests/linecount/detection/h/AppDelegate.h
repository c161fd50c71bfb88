//
//  AppDelegate.h
//

#import <Cocoa/Cocoa.h>

// The window is held weakly, so something else must keep it alive.
@interface AppDelegate : NSObject <NSApplicationDelegate>

@property(weak) IBOutlet NSWindow* window;

- (IBAction)refresh:(id)sender;

@end
