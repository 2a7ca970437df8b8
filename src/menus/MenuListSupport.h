#pragma once
// Shared by the full-screen list screens (languages, records): the vertical
// scroll area they keep their buttons in, and the one-shot key reader of
// their content navigation.
#include "cocos2d.h"

class ScrollViewEx;

// A vertical, bouncing list of the given width and view height, centred on
// its position, without a drawn bar; null when the view cannot be made.
ScrollViewEx* createMenuListView(float width, float viewHeight);

// Reads a pending navigation key and clears it, so a held key acts once.
bool consumeNavKey(int action);
