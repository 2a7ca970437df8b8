#include "foundation/MenuNavigation.h"

bool keyNavigationActive = false;
