#pragma once
// Draws the platform overlay over the engine's frame: house-ad banners,
// full-screen house ads with their countdown and close button, and the
// promotion dialog. Game thread only, with the GL context current. The
// nodes of an item are built once and kept while the item stays.
#include <cstdint>
#include <map>

#include "platform/Overlay.h"
#include "winrt/HouseAdCreatives.h"

namespace cocos2d {

class CCNode;
class CCLabelBMFont;

class OverlayRenderer {
 public:
  OverlayRenderer();
  ~OverlayRenderer();
  OverlayRenderer(const OverlayRenderer&) = delete;
  OverlayRenderer& operator=(const OverlayRenderer&) = delete;

  // `windowWidth` x `windowHeight` is the window in DIPs, the space the
  // snapshot is laid out in.
  void draw(const platform::OverlaySnapshot& snapshot, double windowWidth, double windowHeight, std::int64_t nowMs);

  HouseAdCreatives& creatives() { return mCreatives; }
  std::size_t viewCount() const { return mViews.size(); }

 private:
  struct View {
    CCNode* root = nullptr;
    CCLabelBMFont* countdown = nullptr;
    CCNode* ring = nullptr;
    CCNode* close = nullptr;
    platform::OverlayItem item;
    double scaleX = 1, scaleY = 1;
    std::int64_t shownSeconds = -1;
  };

  View build(const platform::OverlayItem& item);
  void update(View& view, std::int64_t nowMs);
  void release(View& view);

  std::map<std::uint64_t, View> mViews;
  HouseAdCreatives mCreatives;
  // The mapping from DIPs to the engine's design points, per frame.
  double mScaleX = 1, mScaleY = 1, mOriginX = 0, mOriginY = 0, mWindowHeight = 480;
};

}  // namespace cocos2d
