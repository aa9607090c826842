// The roles a screen reader hears the platform's windows and controls by, beside Qt's own.
#pragma once

namespace vcl {

// From the first until the second, forms are announced as windows named by
// their captions, a panel as a panel, an image as a picture, and the error
// box's stop icon as a picture named "Error"; without them plain widgets
// would be announced as fillers, and a framed one as a frame, which screen
// readers take for a window. An edit field is read through EditAccessible.
// All of them, and the controls whose
// interfaces Qt would make (NewControlAccessible), tell their extents where
// the screen shows them (AccessibleWidget).
void InstallAccessibleRoles();
void RemoveAccessibleRoles();

} // namespace vcl
