#include "CaptionBoxes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cocos-ext.h"

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"

using namespace cocos2d;

namespace translation_walk {

namespace {

// The node that shows text: a text node, or a bare label that is not the
// inside of one. Null for every other node.
CCNode* textNode(CCNode* node) {
  if (dynamic_cast<DynamicFont*>(node)) return node;
  if (!dynamic_cast<CCLabelProtocol*>(node)) return nullptr;
  return dynamic_cast<DynamicFont*>(node->getParent()) ? nullptr : node;
}

CCRGBAProtocol* colourOf(CCNode* text) {
  if (auto* font = dynamic_cast<DynamicFont*>(text)) {
    if (font->bitmapLabel) return font->bitmapLabel;
    if (font->systemLabel) return font->systemLabel;
    return nullptr;
  }
  return dynamic_cast<CCRGBAProtocol*>(text);
}

bool showsSomething(CCNode* text) {
  const std::string shown = shownText(text);
  if (shown.find_first_not_of(" \n") == std::string::npos) return false;
  CCRGBAProtocol* colour = colourOf(text);
  return !colour || colour->getOpacity() > 0;
}

CCRect ownRect(CCNode* node) {
  const CCSize size = node->getContentSize();
  return CCRect(0, 0, size.width, size.height);
}

// How far the inner rectangle reaches beyond the outer one, worst side.
float overflowOf(const CCRect& inner, const CCRect& outer, bool horizontalOnly) {
  float worst = std::max(outer.getMinX() - inner.getMinX(), inner.getMaxX() - outer.getMaxX());
  if (!horizontalOnly) worst = std::max({worst, outer.getMinY() - inner.getMinY(), inner.getMaxY() - outer.getMaxY()});
  return worst;
}

// A picture's pixels, read once per file for the whole walk.
CCImage* pixelsOf(const std::string& file) {
  static std::map<std::string, CCImage*> read;
  auto found = read.find(file);
  if (found != read.end()) return found->second;
  auto* image = new CCImage();  // kept for the process
  if (!image->initWithImageFile(file.c_str()) || !image->getData()) {
    image->release();
    image = nullptr;
  }
  return read[file] = image;
}

// Whether the sprite draws an opaque pixel at this point of its own space;
// true where that cannot be told (a sheet's rotated frame, no file).
bool opaqueAt(CCSprite* sprite, const CCPoint& local) {
  CCTexture2D* texture = sprite->getTexture();
  if (!texture || texture->getSourceFile().empty() || sprite->isTextureRectRotated()) return true;
  CCImage* image = pixelsOf(texture->getSourceFile());
  if (!image || !image->hasAlpha()) return true;
  const CCRect rect = sprite->getTextureRect();
  const CCSize size = sprite->getContentSize();
  if (size.width <= 0 || size.height <= 0) return true;
  const float sx = rect.size.width / size.width;
  const float sy = rect.size.height / size.height;
  const int x = static_cast<int>(rect.origin.x + local.x * sx);
  const int y = static_cast<int>(rect.origin.y + (size.height - local.y) * sy);  // rows run down
  if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return false;
  return image->getData()[(static_cast<std::size_t>(y) * image->getWidth() + x) * 4 + 3] >= 128;
}

// How far (in the button's points) the caption's ends, with a little
// clearance, reach off its button's picture along the lines where its
// capitals start and end: a pointed end (an arrow) leaves those bare.
float pastPicture(CCNode* caption, CCSprite* picture) {
  const CCRect box = caption->boundingBox();  // in the button's space
  CCNode* button = caption->getParent();
  float worst = 0.0f;
  for (float share : {kGlyphBandBottom, kGlyphBandTop}) {
    const float y = box.getMinY() + box.size.height * share;
    for (float direction : {1.0f, -1.0f}) {
      // From just outside each end towards the middle until the picture is under it.
      const float start = (direction > 0 ? box.getMinX() : box.getMaxX()) - direction * kCaptionClearance;
      for (float step = 0.0f; step < box.size.width / 2; step += 0.5f) {
        const CCPoint onButton(start + direction * step, y);
        const CCPoint local = picture->convertToNodeSpace(button->convertToWorldSpace(onButton));
        if (opaqueAt(picture, local)) {
          worst = std::max(worst, step);
          break;
        }
      }
    }
  }
  return worst;
}

struct Judge {
  CCRect window;
  std::vector<UnfitText> unfit;

  void visit(CCNode* node) {
    if (!node || !node->isVisible()) return;
    // A scroll view clips what it holds to its view.
    if (dynamic_cast<extension::CCScrollView*>(node)) return;
    if (CCNode* text = textNode(node)) {
      if (showsSomething(text)) judge(text);
      if (dynamic_cast<DynamicFont*>(text)) return;
    }
    if (CCArray* children = node->getChildren())
      for (unsigned int i = 0; i < children->count(); ++i) visit(dynamic_cast<CCNode*>(children->objectAtIndex(i)));
  }

  void judge(CCNode* text) {
    const CCRect onScreen = CCRectApplyAffineTransform(ownRect(text), text->nodeToWorldTransform());
    const CCPoint middle(onScreen.getMidX(), onScreen.getMidY());
    if (!window.containsPoint(middle)) return;
    CCNode* parent = text->getParent();
    const CCRect onParent = CCRectApplyAffineTransform(ownRect(text), text->nodeToParentTransform());
    // A button's caption stays on the button (across: captions may stand
    // above or below a short picture).
    auto* button = dynamic_cast<MenuItemButton*>(parent);
    if (button && button->caption == text) {
      const float pastButton = overflowOf(onParent, ownRect(button), true) * std::fabs(button->getScaleX());
      if (pastButton > kFitTolerance) unfit.push_back({shownText(text), "its button", pastButton});
      if (auto* picture = dynamic_cast<CCSprite*>(button->getImage()); picture && picture->isVisible()) {
        const float off = pastPicture(text, picture);
        if (off > kFitTolerance) unfit.push_back({shownText(text), "its button's picture", off});
      }
    }
    // A text on a picture stays on it; where the picture goes is the
    // layout's business.
    if (dynamic_cast<CCSprite*>(parent)) {
      const float pastPicture = overflowOf(onParent, ownRect(parent), false) * std::fabs(parent->getScaleX());
      if (pastPicture > kFitTolerance) unfit.push_back({shownText(text), "its picture", pastPicture});
      return;
    }
    const float pastWindow = overflowOf(onScreen, window, false);
    if (pastWindow > kFitTolerance) unfit.push_back({shownText(text), "the window", pastWindow});
  }
};

void collectTexts(CCNode* node, std::vector<CCNode*>& texts, CCNode* except = nullptr) {
  if (!node || !node->isVisible() || node == except) return;
  if (CCNode* text = textNode(node)) {
    if (showsSomething(text)) texts.push_back(text);
    if (dynamic_cast<DynamicFont*>(text)) return;
  }
  if (CCArray* children = node->getChildren())
    for (unsigned int i = 0; i < children->count(); ++i)
      collectTexts(dynamic_cast<CCNode*>(children->objectAtIndex(i)), texts, except);
}

}  // namespace

std::string shownText(CCNode* text) {
  if (auto* font = dynamic_cast<DynamicFont*>(text)) {
    if (font->bitmapLabel) return font->bitmapLabel->getString();
    if (font->systemLabel) return font->systemLabel->getString();
  }
  if (auto* label = dynamic_cast<CCLabelProtocol*>(text)) return label->getString();
  return "?";
}

std::vector<UnfitText> textsOutsideTheirBoxes(CCNode* root, const CCRect& window) {
  Judge judge{window, {}};
  judge.visit(root);
  return judge.unfit;
}

std::vector<std::string> visibleTexts(CCNode* root) {
  std::vector<CCNode*> texts;
  collectTexts(root, texts);
  std::vector<std::string> shown;
  for (CCNode* text : texts) shown.push_back(shownText(text));
  return shown;
}

std::vector<UnfitText> textsUnder(CCNode* root, CCNode* cover, const std::string& coverName) {
  std::vector<UnfitText> under;
  if (!root || !cover || !cover->isVisible()) return under;
  const CCRect covered = CCRectApplyAffineTransform(ownRect(cover), cover->nodeToWorldTransform());
  std::vector<CCNode*> texts;
  collectTexts(root, texts, cover);
  for (CCNode* text : texts) {
    const CCRect onScreen = CCRectApplyAffineTransform(ownRect(text), text->nodeToWorldTransform());
    const float depth = std::min(covered.getMaxX() - onScreen.getMinX(), onScreen.getMaxX() - covered.getMinX());
    const bool crosses = onScreen.getMaxY() > covered.getMinY() && onScreen.getMinY() < covered.getMaxY();
    if (crosses && depth > kFitTolerance) under.push_back({shownText(text), coverName, depth});
  }
  return under;
}

std::vector<UnfitText> textsOutsidePicture(CCNode* panel, const CCSize& picture) {
  std::vector<CCNode*> texts;
  collectTexts(panel, texts);
  std::vector<UnfitText> unfit;
  const CCRect area(0, 0, picture.width, picture.height);
  for (CCNode* text : texts) {
    // The panel has no parent: its world is the picture.
    const CCRect onCard = CCRectApplyAffineTransform(ownRect(text), text->nodeToWorldTransform());
    const float past = overflowOf(onCard, area, false);
    if (past > kFitTolerance) unfit.push_back({shownText(text), "the card", past});
  }
  return unfit;
}

}  // namespace translation_walk
