/*
 * Defines the one shared touch flag, which starts out true.
 */
#include "gameplay/UiTouch.h"

bool uiTouchEnabled = true;
