#pragma once
// What of the garage the layers below reach without naming it: the workshop
// a run with the custom car returns to, and the custom car a run drives.

// Once at start-up (the application object does it when it is made).
void installGarageScreenHooks();
