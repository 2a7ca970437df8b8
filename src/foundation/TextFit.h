#pragma once
// Fitting a text into the room its layout gives it: translations run longer
// than the English they replace, and a caption must stay whole on its
// button, card or screen.
#include "cocos2d.h"

// Shrinks a text node evenly (never grows it) so that it is at most `room`
// wide at its scale, as drawn in its parent; a rotated node counts its
// tilted width. Returns the share of its size it kept (1 when it fitted).
// The node's scales are set as they stand, a text node's font factor
// included.
float shrinkToWidth(cocos2d::CCNode* text, float room);

// Shrinks a text node evenly about its anchor point (never grows it) until
// its box in its parent's space lies between left and right. Returns the
// share of its size it kept.
float shrinkBetween(cocos2d::CCNode* text, float left, float right);
// The same, across and up: its box in its parent's space inside `box`.
float shrinkInto(cocos2d::CCNode* text, const cocos2d::CCRect& box);

// The share of its size a text whose box is `box` keeps when it shrinks
// about `anchor` until each side stays inside `area` (1 when it fits).
float fitAboutAnchor(const cocos2d::CCRect& box, const cocos2d::CCPoint& anchor, const cocos2d::CCRect& area);
