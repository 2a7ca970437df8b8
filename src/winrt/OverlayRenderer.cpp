/*
 * Keeps one node tree per overlay item, keyed by the item's id, and draws the trees directly
 * instead of adding them to a scene. On each frame draw first refreshes the mapping from window to
 * design points, then drops trees that are gone or out of place, builds the absent ones, updates
 * their changing parts and visits them. Positions and scales are fixed at build time, so the
 * mapping must be set before build runs, and a changed scale means a rebuild.
 */
#include "winrt/OverlayRenderer.h"

#include <algorithm>
#include <set>
#include <string>

#include "cocos2d.h"
#include "foundation/BitmapLabel.h"
#include "foundation/Localization.h"
#include "foundation/ValueDisplays.h"
#include "winrt/OverlayLayout.h"

namespace cocos2d {
namespace {

using Kind = platform::OverlayContent::Kind;

const ccColor3B kTextColour = {255, 244, 220};
const ccColor3B kTitleColour = {255, 194, 26};

}  // namespace

OverlayRenderer::OverlayRenderer() { mCreatives.load(); }

OverlayRenderer::~OverlayRenderer() {
  for (auto& [id, view] : mViews) release(view);
}

// Gives back the reference that build took. The countdown, ring and close pointers of the view
// lead into this tree and are not cleared, so the view must be erased or left unused afterwards.
void OverlayRenderer::release(View& view) {
  if (view.root) view.root->release();
  view.root = nullptr;
}

namespace {

// Converts rectangles measured downwards from the window's top into engine points measured upwards
// from the bottom. With a window height of 480, a scale of 1 and a zero origin, a rectangle at y =
// 0 with height 48 gets its centre at 456. The centre is used because that is where a sprite is
// anchored by default.
struct Mapper {
  double scaleX, scaleY, originX, originY, windowHeight;
  CCPoint centre(const OverlayRect& r) const {
    return CCPoint(static_cast<float>(originX + (r.x + r.width / 2) * scaleX),
                   static_cast<float>(originY + (windowHeight - r.y - r.height / 2) * scaleY));
  }
  float width(const OverlayRect& r) const { return static_cast<float>(r.width * scaleX); }
  float height(const OverlayRect& r) const { return static_cast<float>(r.height * scaleY); }
};

// A sprite stretched over the rectangle; null when the image is missing.
CCSprite* stretched(CCNode* parent, const char* image, const OverlayRect& rect, const Mapper& map) {
  CCSprite* sprite = CCSprite::create(image);
  if (!sprite) return nullptr;
  const CCSize size = sprite->getContentSize();
  // The scale below divides by this size, so a sprite without one stays out of the tree.
  if (size.width <= 0 || size.height <= 0) return sprite;
  sprite->setPosition(map.centre(rect));
  sprite->setScale(map.width(rect) / size.width, map.height(rect) / size.height);
  parent->addChild(sprite);
  return sprite;
}

// A sprite fitted inside the rectangle, keeping its proportions.
CCSprite* fitted(CCNode* parent, const std::string& image, const OverlayRect& rect, const Mapper& map) {
  CCSprite* sprite = CCSprite::create(image.c_str());
  if (!sprite) return nullptr;
  const CCSize size = sprite->getContentSize();
  if (size.width <= 0 || size.height <= 0) return sprite;
  sprite->setPosition(map.centre(rect));
  // The smaller ratio wins: a 100 x 50 image in a 60 x 60 rectangle gets min(0.6, 1.2) = 0.6 and
  // is shown as 60 x 30, centred.
  sprite->setScale(std::min(map.width(rect) / size.width, map.height(rect) / size.height));
  parent->addChild(sprite);
  return sprite;
}

// A translated line in the game font, shrunk to fit the rectangle.
CCLabelBMFont* label(CCNode* parent, const char* key, const OverlayRect& rect, const Mapper& map,
                     const ccColor3B& colour, float maxScale = 1.0f) {
  CCLabelBMFont* text = createBitmapLabel(Localization::translate(key), 0);
  if (!text) return nullptr;
  const CCSize size = text->getContentSize();
  // Starts at the largest scale allowed, and each side can only lower it. A short text therefore
  // grows up to maxScale at most, while one twice as wide as its rectangle is halved.
  float scale = maxScale;
  if (size.width > 0) scale = std::min(scale, map.width(rect) / size.width);
  if (size.height > 0) scale = std::min(scale, map.height(rect) / size.height);
  text->setScale(text->getScale() * scale);
  text->setPosition(map.centre(rect));
  text->setColor(colour);
  parent->addChild(text);
  return text;
}

}  // namespace

OverlayRenderer::View OverlayRenderer::build(const platform::OverlayItem& item) {
  View view;
  view.item = item;
  // Kept so that draw can notice when a resized window has made the built positions stale.
  view.scaleX = mScaleX;
  view.scaleY = mScaleY;
  const Mapper map{mScaleX, mScaleY, mOriginX, mOriginY, mWindowHeight};
  CCNode* root = CCNode::create();
  // The root has no parent to own it, so this reference is what keeps the tree alive between
  // frames. The children belong to the root, which is why the view can hold plain pointers to
  // them.
  root->retain();
  view.root = root;
  // Full-screen items dim the game behind them.
  if (item.content.kind != Kind::Banner) root->addChild(UIFullScreenRect::create(ccc4f(0.0f, 0.0f, 0.0f, 0.6f)));
  switch (item.content.kind) {
    case Kind::Banner: {
      const HouseAdCreative& creative = mCreatives.forAd(item.id);
      const BannerLayout l = layoutBanner(item);
      // Siblings of equal z-order are drawn in the order they are added, so the frame has to come
      // before the parts that lie on it.
      stretched(root, "housead/frame.png", l.panel, map);
      fitted(root, creative.icon + ".png", l.icon, map);
      label(root, creative.text.c_str(), l.text, map, kTextColour);
      fitted(root, "housead/badge.png", l.badge, map);
      break;
    }
    case Kind::FullScreen: {
      const HouseAdCreative& creative = mCreatives.forAd(item.id);
      const FullScreenAdLayout l = layoutFullScreenAd(item);
      stretched(root, "housead/frame.png", l.panel, map);
      fitted(root, creative.icon + ".png", l.icon, map);
      label(root, creative.text.c_str(), l.title, map, kTitleColour, 1.4f);
      fitted(root, "housead/badge.png", l.badge, map);
      view.close = fitted(root, "button-exit.png", l.close, map);
      if (item.content.video) {
        view.ring = fitted(root, "housead/ring.png", l.ring, map);
        OverlayRect digits = l.ring;
        // Cuts a fifth from each side: a height of 50 becomes 30, starting 10 lower. The offset
        // must be taken before the size shrinks, since it is a share of the full size.
        digits.y += digits.height * 0.2;
        digits.height *= 0.6;
        digits.x += digits.width * 0.2;
        digits.width *= 0.6;
        // The scale is fitted to this single digit and is not fitted again when the text changes.
        // The text itself is replaced in the first update, because shownSeconds starts at -1 and
        // the seconds are never negative.
        view.countdown = label(root, "5", digits, map, kTextColour);
      }
      break;
    }
    case Kind::Promotion: {
      const PromotionLayout l = layoutPromotion(item);
      stretched(root, "housead/promo_panel.png", l.panel, map);
      label(root, "MORE GAMES", l.title, map, kTextColour, 1.3f);
      label(root, "Would you like to try another game from us?", l.message, map, kTextColour);
      const std::pair<const OverlayRect*, const char*> buttons[] = {{&l.yes, "YES"}, {&l.no, "NO"}, {&l.never, "NEVER"}};
      for (const auto& [rect, text] : buttons) {
        stretched(root, "button-bg.png", *rect, map);
        OverlayRect inner = *rect;
        inner.x += inner.width * 0.12;
        inner.width *= 0.76;
        // Takes 15% off the top but leaves 25% at the bottom, so the caption sits a little above
        // the middle of the button.
        inner.y += inner.height * 0.15;
        inner.height *= 0.6;
        label(root, text, inner, map, {255, 255, 255});
      }
      break;
    }
    case Kind::None: break;
  }
  return view;
}

void OverlayRenderer::update(View& view, std::int64_t nowMs) {
  const auto& content = view.item.content;
  if (content.kind != Kind::FullScreen) return;
  const bool closable = closeButtonShown(content, nowMs);
  if (view.close) view.close->setVisible(closable);
  // The ring and the close button share one rectangle, so exactly one of them may be visible. If
  // the content still forbids closing when the time is up, the ring stays and the countdown reads
  // 0.
  if (view.ring) view.ring->setVisible(!closable);
  if (view.countdown) {
    view.countdown->setVisible(!closable);
    // Rounds up, so 2500 ms shows 3 and 1 ms still shows 1; 0 appears only once no time is left.
    const std::int64_t seconds = (countdownLeftMs(content, nowMs) + 999) / 1000;
    if (seconds != view.shownSeconds) {
      view.shownSeconds = seconds;
      view.countdown->setString(std::to_string(seconds).c_str());
    }
  }
}

void OverlayRenderer::draw(const platform::OverlaySnapshot& snapshot, double windowWidth, double windowHeight,
                           std::int64_t nowMs) {
  // An empty snapshot with views left over must go on, because the loop below is what releases
  // them.
  if (snapshot.items.empty() && mViews.empty()) return;
  CCDirector* director = CCDirector::sharedDirector();
  const CCSize visible = director->getVisibleSize();
  const CCPoint origin = director->getVisibleOrigin();
  // A window without a size would make the scales divide by zero. The views and the last mapping
  // stay as they are.
  if (windowWidth <= 0 || windowHeight <= 0) return;
  mScaleX = visible.width / windowWidth;
  mScaleY = visible.height / windowHeight;
  mOriginX = origin.x;
  mOriginY = origin.y;
  mWindowHeight = windowHeight;

  // Items that left the overlay, or moved, lose their nodes.
  std::set<std::uint64_t> present;
  for (const auto& item : snapshot.items) present.insert(item.id);
  for (auto it = mViews.begin(); it != mViews.end();) {
    const auto& old = it->second;
    const bool moved = std::find_if(snapshot.items.begin(), snapshot.items.end(), [&](const auto& item) {
                         return item.id == it->first &&
                                (item.x != old.item.x || item.y != old.item.y || item.width != old.item.width ||
                                 item.height != old.item.height || old.scaleX != mScaleX || old.scaleY != mScaleY);
                       }) != snapshot.items.end();
    if (!present.count(it->first) || moved) {
      release(it->second);
      it = mViews.erase(it);
    } else {
      ++it;
    }
  }
  if (snapshot.items.empty()) return;

  ccGLFlushPendingDraws();
  kmGLPushMatrix();
  // The snapshot's order is the drawing order, so later items cover earlier ones.
  for (const auto& item : snapshot.items) {
    auto found = mViews.find(item.id);
    if (found == mViews.end()) found = mViews.emplace(item.id, build(item)).first;
    View& view = found->second;
    // A kept view takes the new content on each frame, so a changed start time or close permission
    // reaches update without a rebuild.
    view.item.content = item.content;
    update(view, nowMs);
    view.root->visit();
    ccGLFlushPendingDraws();
  }
  kmGLPopMatrix();
}

}  // namespace cocos2d
