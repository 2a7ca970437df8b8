#pragma once
// Where dialogs, their buttons and their texts are drawn in the window, read
// from the node tree through the show-all viewport, and the layout faults a
// player would see: a dialog past the window's edge, a close button over
// text, a text off its dialog or button. Everything here runs on the game
// thread (GameSession::onGame).
#include <string>
#include <vector>

#include "cocos2d.h"

namespace veltrax_test {

// A rectangle in window pixels, origin bottom-left (the rows of picture()).
struct PixelRect {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  bool empty() const { return right <= left || top <= bottom; }
  std::string describe() const;
};

// The node's own box (its content size) as drawn.
PixelRect drawnRect(cocos2d::CCNode* node);
// Where a label's text is drawn: the glyph quads of a bitmap label, the
// box of a system-font label.
PixelRect textRect(cocos2d::CCNode* label);
// The window, or the show-all design area inside it.
PixelRect windowRect();
PixelRect designAreaRect();

// Labels under root that show some text: visible up to root, not blank.
std::vector<cocos2d::CCNode*> shownTexts(cocos2d::CCNode* root);
// The label's text, for messages.
std::string textOf(cocos2d::CCNode* label);

bool contains(const PixelRect& outer, const PixelRect& inner, float slack = 1.5f);
bool overlaps(const PixelRect& a, const PixelRect& b, float slack = 1.5f);

// A dialog: the node that holds it, its panel picture and its corner close
// button (null when it has none).
struct DialogParts {
  cocos2d::CCNode* root = nullptr;
  cocos2d::CCNode* panel = nullptr;
  cocos2d::CCNode* closeButton = nullptr;
};

// One line per fault: the panel or the close button past the window's
// edge, the close button over a text, a text outside the button it belongs
// to or, for texts on no button, outside the panel.
std::vector<std::string> dialogLayoutFaults(const DialogParts& dialog);

}  // namespace veltrax_test
