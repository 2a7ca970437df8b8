#pragma once
// The one way a secondary screen goes back to the three main tabs: all
// three cached tab scenes are made sure to exist and the tab used last is
// shown. Replaces the running scene; game thread, from an engine callback.
void returnToMainMenu();
