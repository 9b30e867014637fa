#pragma once
// Hooks through which a press-notifying CSimpleButton reports to the main
// window's module. Both take the button's control id.

// Returns nonzero when the press has been consumed: the button then neither
// shows its pressed look nor produces a click.
int OnButtonPressed(int id);
// The mouse button came up outside the button after a reported press.
int OnButtonReleasedOutside(int id);
