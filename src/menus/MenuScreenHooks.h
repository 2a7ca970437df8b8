#pragma once
// The menu screens the layers below lead to without naming them: the vehicle
// tab the loader fades to, and the main tab a finished run returns to (the
// kept tabs go as a run starts).

// Once at start-up (the application object does it when it is made).
void installMenuScreenHooks();
