#pragma once
// Where each text the game shows must stay whole: a button's caption inside
// its button, a text on a picture (a chest, a price tag) on the picture,
// every other text inside the window, and the texts drawn into a picture
// (the result card) inside the picture. A text whose middle lies
// off the window belongs to something parked off-screen (a carousel's far
// entries) and is not judged; texts in scroll views are clipped by them.
#include <string>
#include <vector>

#include "cocos2d.h"

namespace translation_walk {

struct UnfitText {
  std::string text;
  std::string box;       // "its button", "its picture", "the window", "the card"
  float overflow = 0.0f;  // points beyond the box's edge, the worst side
};

// Below this many points past an edge a text counts as inside (rounding).
constexpr float kFitTolerance = 1.0f;
// A button's caption keeps this much of its picture beyond each end (in the
// button's points), judged where the game font's capitals begin and end
// across the caption's box.
constexpr float kCaptionClearance = 3.0f;
constexpr float kGlyphBandBottom = 0.22f;
constexpr float kGlyphBandTop = 0.78f;

// The visible texts under root (a running scene) that leave their box.
std::vector<UnfitText> textsOutsideTheirBoxes(cocos2d::CCNode* root, const cocos2d::CCRect& window);

// The texts of a node that is drawn into a picture of that size (in the
// node's parent space) and reach beyond it.
std::vector<UnfitText> textsOutsidePicture(cocos2d::CCNode* panel, const cocos2d::CCSize& picture);

// The visible texts under root, outside `cover`, that reach under the node
// `cover` drawn over them (the result's picture over its texts).
std::vector<UnfitText> textsUnder(cocos2d::CCNode* root, cocos2d::CCNode* cover, const std::string& coverName);

// The strings of the visible texts under root.
std::vector<std::string> visibleTexts(cocos2d::CCNode* root);

// The string a text node shows ("?" for a node without one).
std::string shownText(cocos2d::CCNode* text);

}  // namespace translation_walk
