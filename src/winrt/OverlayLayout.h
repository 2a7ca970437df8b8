#pragma once
// Where the parts of an overlay item sit, in DIPs from the window's top-left
// corner: the renderer draws them there and the input hits them there.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Overlay.h"

namespace cocos2d {

struct OverlayRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct FullScreenAdLayout {
  OverlayRect panel, icon, title, badge, close, ring;
};

struct PromotionLayout {
  OverlayRect panel, title, message, yes, no, never;
};

struct BannerLayout {
  OverlayRect panel, icon, text, badge;
};

FullScreenAdLayout layoutFullScreenAd(const platform::OverlayItem& item);
PromotionLayout layoutPromotion(const platform::OverlayItem& item);
BannerLayout layoutBanner(const platform::OverlayItem& item);

// Milliseconds left of a video's countdown at `nowMs`; 0 for a still ad.
std::int64_t countdownLeftMs(const platform::OverlayContent& content, std::int64_t nowMs);
// The close button shows: at once for a still ad, at 0 for a video.
bool closeButtonShown(const platform::OverlayContent& content, std::int64_t nowMs);

// The action a tap at (x, y) makes on the item, if any.
std::optional<std::string> tapAction(const platform::OverlayItem& item, double x, double y, std::int64_t nowMs);

}  // namespace cocos2d
