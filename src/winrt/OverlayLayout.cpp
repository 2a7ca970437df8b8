/*
 * Turns an overlay item's rectangle into the rectangles of its parts, and a tap into an action
 * name. The layout functions keep no state: they derive each part from the item's position and
 * size, so drawing and hit-testing agree as long as both start from the same item. tapAction picks
 * the layout by the item's kind, and for a full-screen ad it also asks the countdown whether
 * closing is allowed yet.
 */
#include "winrt/OverlayLayout.h"

#include <algorithm>

namespace cocos2d {
namespace {

using Kind = platform::OverlayContent::Kind;

OverlayRect centred(const platform::OverlayItem& item, double width, double height) {
  return {item.x + (item.width - width) / 2, item.y + (item.height - height) / 2, width, height};
}

}  // namespace

FullScreenAdLayout layoutFullScreenAd(const platform::OverlayItem& item) {
  FullScreenAdLayout l;
  // A 1000 x 600 item reaches both caps: 800 becomes 640 and 420 becomes 360. The parts below are
  // fractions of this capped panel, not of the item.
  const double w = std::min(item.width * 0.8, 640.0);
  const double h = std::min(item.height * 0.7, 360.0);
  l.panel = centred(item, w, h);
  const double icon = std::min(h * 0.5, w * 0.4);
  l.icon = {l.panel.x + (w - icon) / 2, l.panel.y + h * 0.16, icon, icon};
  l.title = {l.panel.x + w * 0.08, l.icon.y + icon + h * 0.04, w * 0.84, h * 0.18};
  const double badgeH = std::max(20.0, h * 0.1);
  // The width follows from the height at 96:56, so a height of 36 gives about 61.7.
  l.badge = {l.panel.x + 14, l.panel.y + 14, badgeH * 96 / 56, badgeH};
  const double button = std::max(32.0, h * 0.16);
  l.close = {l.panel.x + w - button - 10, l.panel.y + 10, button, button};
  l.ring = l.close;
  return l;
}

PromotionLayout layoutPromotion(const platform::OverlayItem& item) {
  PromotionLayout l;
  const double w = std::min(item.width * 0.8, 520.0);
  const double h = std::min(item.height * 0.75, 320.0);
  l.panel = centred(item, w, h);
  l.title = {l.panel.x + w * 0.08, l.panel.y + h * 0.06, w * 0.84, h * 0.18};
  l.message = {l.panel.x + w * 0.08, l.panel.y + h * 0.3, w * 0.84, h * 0.32};
  const double bw = w * 0.27, bh = std::max(28.0, h * 0.16);
  const double by = l.panel.y + h - bh - h * 0.08;
  // The buttons are centred at 1/6, 1/2 and 5/6 of the panel. At w = 520 each is 140.4 wide, which
  // leaves about 33 between neighbours.
  l.yes = {l.panel.x + w / 6 - bw / 2, by, bw, bh};
  l.no = {l.panel.x + w / 2 - bw / 2, by, bw, bh};
  l.never = {l.panel.x + 5 * w / 6 - bw / 2, by, bw, bh};
  return l;
}

BannerLayout layoutBanner(const platform::OverlayItem& item) {
  BannerLayout l;
  l.panel = {item.x, item.y, item.width, item.height};
  const double pad = std::max(2.0, item.height * 0.1);
  const double icon = std::max(0.0, item.height - 2 * pad);
  l.icon = {item.x + pad * 2, item.y + pad, icon, icon};
  const double badgeH = std::max(10.0, item.height * 0.3);
  l.badge = {item.x + item.width - badgeH * 96 / 56 - pad * 2, item.y + pad, badgeH * 96 / 56, badgeH};
  // The text gets what is left between icon and badge. For a 320 x 50 item at x = 0, pad is 5, the
  // icon ends at 50, the badge starts near 284.3, and the text runs from 60 to about 279.3. A very
  // narrow item gives width 0, not a negative one.
  l.text = {l.icon.x + icon + pad * 2, item.y + pad, std::max(0.0, l.badge.x - (l.icon.x + icon + pad * 3)), icon};
  return l;
}

std::int64_t countdownLeftMs(const platform::OverlayContent& content, std::int64_t nowMs) {
  if (!content.video) return 0;
  return std::max<std::int64_t>(0, content.startedAtMs + content.videoLengthMs - nowMs);
}

bool closeButtonShown(const platform::OverlayContent& content, std::int64_t nowMs) {
  return content.canClose && countdownLeftMs(content, nowMs) == 0;
}

std::optional<std::string> tapAction(const platform::OverlayItem& item, double x, double y, std::int64_t nowMs) {
  switch (item.content.kind) {
    case Kind::Banner:
      if (OverlayRect{item.x, item.y, item.width, item.height}.contains(x, y)) return "click";
      return std::nullopt;
    case Kind::FullScreen:
      // The close rectangle exists in the layout at all times, so the countdown has to be checked
      // here too, or a tap on the ring would close the ad early.
      if (closeButtonShown(item.content, nowMs) && layoutFullScreenAd(item).close.contains(x, y)) return "close";
      return std::nullopt;
    case Kind::Promotion: {
      const PromotionLayout l = layoutPromotion(item);
      if (l.yes.contains(x, y)) return "yes";
      if (l.no.contains(x, y)) return "no";
      if (l.never.contains(x, y)) return "never";
      return std::nullopt;
    }
    case Kind::None: break;
  }
  return std::nullopt;
}

}  // namespace cocos2d
