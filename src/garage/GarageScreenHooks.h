#pragma once
// The garage screens the layers below lead to without naming them: the
// workshop a run with the custom car returns to.

// Once at start-up (the application object does it when it is made).
void installGarageScreenHooks();
