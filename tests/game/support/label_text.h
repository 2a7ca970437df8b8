#pragma once
// The text a game text node shows, whichever font draws it; "" for any
// other node.
#include <string>

#include "cocos2d.h"
#include "foundation/DynamicFont.h"

namespace veltrax_test {

inline std::string labelText(cocos2d::CCNode* node) {
  auto* font = dynamic_cast<DynamicFont*>(node);
  if (!font) return {};
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return {};
}

}  // namespace veltrax_test
