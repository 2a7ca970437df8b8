/*
 * Measures where nodes land in the window and turns misplaced dialog parts into readable messages.
 * Node corners go through world space and the view's viewport into window pixels, and the checks
 * compare the resulting rectangles with a small slack. dialogLayoutFaults ties it together: it
 * measures the panel and close button, gathers the visible texts under the root, and tests each
 * one against its button or the panel. Without an open GL view the rectangles come back empty.
 */
#include "LayoutChecks.h"

#include <algorithm>
#include <cstdio>

#include "director/CCEGLView.h"
#include "foundation/DynamicFont.h"

using namespace cocos2d;

namespace veltrax_test {

namespace {

CCEGLView* view() { return CCDirector::sharedDirector()->getOpenGLView(); }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

// Root's own visibility counts, while that of its ancestors does not. A node that is not under
// root gives false.
bool shownUpTo(CCNode* node, CCNode* root) {
  for (CCNode* at = node; at; at = at->getParent()) {
    if (!at->isVisible()) return false;
    if (at == root) return true;
  }
  return false;
}

bool isText(CCNode* node) { return dynamic_cast<CCLabelBMFont*>(node) || dynamic_cast<CCLabelTTF*>(node); }

void collectTexts(CCNode* node, CCNode* root, std::vector<CCNode*>& out) {
  // A hidden node ends the walk here, since its children are not drawn either.
  if (!node->isVisible()) return;
  if (isText(node)) {
    const std::string text = textOf(node);
    if (text.find_first_not_of(" \n\t") != std::string::npos && shownUpTo(node, root)) out.push_back(node);
  }
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children && i < children->count(); ++i)
    collectTexts(static_cast<CCNode*>(children->objectAtIndex(i)), root, out);
}

// The button a text belongs to: its nearest menu item below root.
CCNode* owningButton(CCNode* text, CCNode* root) {
  // Starts at the parent and stops before root, so a root that is itself a menu item does not
  // count as the button.
  for (CCNode* at = text->getParent(); at && at != root; at = at->getParent())
    if (dynamic_cast<CCMenuItem*>(at)) return at;
  return nullptr;
}

// A node counts as within itself, and a null ancestor gives false.
bool within(CCNode* node, CCNode* ancestor) {
  for (CCNode* at = node; at; at = at->getParent())
    if (at == ancestor) return true;
  return false;
}

}  // namespace

std::string PixelRect::describe() const {
  char text[96];
  std::snprintf(text, sizeof text, "[%.0f..%.0f x %.0f..%.0f]", left, right, bottom, top);
  return text;
}

// All four corners are mapped and their bounding box taken, because a rotated or flipped node no
// longer has its origin at the lower left. With a viewport origin of 60 and a scale of 1.5, world
// x 100 lands at pixel 210. A null node gives an empty rectangle.
PixelRect drawnRect(CCNode* node) {
  CCEGLView* shown = view();
  if (!node || !shown) return {};
  const CCSize size = node->getContentSize();
  const CCRect& area = shown->getViewPortRect();
  PixelRect rect;
  bool first = true;
  for (const CCPoint& corner : {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(0, size.height),
                                CCPoint(size.width, size.height)}) {
    const CCPoint world = node->convertToWorldSpace(corner);
    const float x = area.origin.x + world.x * shown->getScaleX();
    const float y = area.origin.y + world.y * shown->getScaleY();
    rect = first ? PixelRect{x, y, x, y}
                 : PixelRect{std::min(rect.left, x), std::min(rect.bottom, y), std::max(rect.right, x),
                             std::max(rect.top, y)};
    first = false;
  }
  return rect;
}

// Joins the visible glyph sprites, as a bitmap label's content size may differ from its ink. With
// no visible glyph, or for another kind of node, the node's own box is used.
PixelRect textRect(CCNode* label) {
  if (auto* font = dynamic_cast<DynamicFont*>(label)) label = font->label();
  auto* bitmap = dynamic_cast<CCLabelBMFont*>(label);
  if (!bitmap) return drawnRect(label);
  PixelRect ink;
  CCArray* glyphs = bitmap->getChildren();
  for (unsigned int i = 0; glyphs && i < glyphs->count(); ++i) {
    auto* glyph = dynamic_cast<CCSprite*>(static_cast<CCNode*>(glyphs->objectAtIndex(i)));
    if (glyph && glyph->isVisible()) ink = unite(ink, drawnRect(glyph));
  }
  return ink.empty() ? drawnRect(bitmap) : ink;
}

PixelRect windowRect() {
  CCEGLView* shown = view();
  if (!shown) return {};
  const CCSize frame = shown->getFrameSize();
  return {0, 0, frame.width, frame.height};
}

PixelRect designAreaRect() {
  CCEGLView* shown = view();
  if (!shown) return {};
  const CCRect& area = shown->getViewPortRect();
  return {area.getMinX(), area.getMinY(), area.getMaxX(), area.getMaxY()};
}

std::vector<CCNode*> shownTexts(CCNode* root) {
  std::vector<CCNode*> out;
  if (root) collectTexts(root, root, out);
  return out;
}

// Unwraps a DynamicFont as textRect does, so message and measurement concern the same label. Other
// nodes give an empty string.
std::string textOf(CCNode* label) {
  if (auto* font = dynamic_cast<DynamicFont*>(label)) label = font->label();
  if (auto* bitmap = dynamic_cast<CCLabelBMFont*>(label)) return bitmap->getString();
  if (auto* system = dynamic_cast<CCLabelTTF*>(label)) return system->getString();
  return {};
}

// Slack forgives rounding at the edges: with 1.5 and an outer right edge of 480, an inner edge at
// 481 passes and 482 fails.
bool contains(const PixelRect& outer, const PixelRect& inner, float slack) {
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.bottom >= outer.bottom - slack &&
         inner.top <= outer.top + slack;
}

// Here slack works the other way: the rectangles must intrude on each other by more than it. With
// 1.5 and a's right edge at 100, a b starting at 99 does not overlap, but one starting at 98 can.
bool overlaps(const PixelRect& a, const PixelRect& b, float slack) {
  return a.left < b.right - slack && b.left < a.right - slack && a.bottom < b.top - slack && b.bottom < a.top - slack;
}

// An empty result means no fault was found; a missing root or panel is itself reported.
std::vector<std::string> dialogLayoutFaults(const DialogParts& dialog) {
  std::vector<std::string> faults;
  if (!dialog.root || !dialog.panel) return {"no dialog"};
  const PixelRect window = windowRect();
  const PixelRect panel = drawnRect(dialog.panel);
  if (!contains(window, panel)) faults.push_back("the panel " + panel.describe() + " crosses the window's edge");
  // Stays empty when the button is absent or hidden, which switches off the cover test below.
  PixelRect close;
  if (dialog.closeButton && shownUpTo(dialog.closeButton, dialog.root)) {
    close = drawnRect(dialog.closeButton);
    if (!contains(window, close))
      faults.push_back("the close button " + close.describe() + " crosses the window's edge");
  }
  for (CCNode* text : shownTexts(dialog.root)) {
    const PixelRect ink = textRect(text);
    const std::string name = "\"" + textOf(text) + "\" " + ink.describe();
    // The close button's own caption is exempt, since it is meant to lie on the button.
    if (!close.empty() && !within(text, dialog.closeButton) && overlaps(close, ink))
      faults.push_back("the close button " + close.describe() + " covers " + name);
    // A text on a button is held to that button's frame and not to the panel. One text can add two
    // faults, this one and being covered.
    if (CCNode* button = owningButton(text, dialog.root)) {
      const PixelRect frame = drawnRect(button);
      if (!contains(frame, ink)) faults.push_back(name + " lies outside its button " + frame.describe());
    } else if (!contains(panel, ink)) {
      faults.push_back(name + " lies outside the panel " + panel.describe());
    }
  }
  return faults;
}

}  // namespace veltrax_test
