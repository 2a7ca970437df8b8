#pragma once
// A texture that tiles both ways (linear filtering, repeat wrapping), as the
// track sections and their moving blocks draw their fills and bands.
#include "cocos2d.h"

// Retained, or null (logged with `what`) when no file of that name exists.
// Repeat wrapping needs power-of-two sizes.
cocos2d::CCTexture2D* loadRepeatingTexture(const char* name, const char* what);
