#pragma once
// The game's own drawing of the platform's dialogs: the local store's
// purchase confirmation and the three-command message dialog. Both become a
// UIMessageBox in the running menu screen's box slot, one at a time, in
// request order, once no scene transition runs and the slot is free. A box
// whose screen is replaced, or a request while no menu screen runs, answers
// as cancelled.

// Game thread, once at start: registers both presenters with the platform.
void installHostDialogPresenters();
