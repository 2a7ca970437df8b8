/*
 * Holds the shared flag for key navigation, which starts off.
 */
#include "menus/MenuNavigation.h"

bool keyNavigationActive = false;
