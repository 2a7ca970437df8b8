/*
 * Holds the shared key navigation state, where taking a flag also clears it.
 */
#include "foundation/MenuNavigation.h"

bool keyboardPresent = false;
bool keyNavigationActive = false;
std::uint8_t pendingNavKeys[kInputActionCount] = {};

bool takeNavKey(int action) {
  const bool set = pendingNavKeys[action] != 0;
  pendingNavKeys[action] = 0;
  return set;
}
