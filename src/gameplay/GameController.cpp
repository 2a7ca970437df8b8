#include "gameplay/GameController.h"

bool keyboardPresent = false;
std::uint8_t pendingNavKeys[kInputActionCount] = {};
