// The game's side of the house ads: the creatives file, the turn each ad
// takes, and where a tap on an overlay item lands.
#include <gtest/gtest.h>

#include "winrt/HouseAdCreatives.h"
#include "winrt/OverlayLayout.h"

namespace {

using platform::OverlayContent;
using platform::OverlayItem;

// Two of the five entries survive, in file order, so index 1 is the last entry of the array. The
// path that climbs out with "../", the entry without a text and the bare number 7 are skipped
// without failing the whole file, and a slash inside an icon name is accepted.
TEST(HouseAdCreatives, ReadsTheEntriesItCanUseAndRefusesAFileWithoutAny) {
  std::string why;
  const auto creatives = cocos2d::parseHouseAdCreatives(
      R"({"creatives": [{"icon": "car-icon-jeep", "text": "Drive!"}, {"icon": "../x", "text": "bad"},
                        {"icon": "stage-icon-moon"}, 7, {"icon": "garage/icon", "text": "Build!"}]})",
      why);
  ASSERT_TRUE(creatives) << why;
  ASSERT_EQ(creatives->size(), 2u);
  EXPECT_EQ((*creatives)[0].icon, "car-icon-jeep");
  EXPECT_EQ((*creatives)[1].text, "Build!");
  // Forty nested arrays hold no usable entry, so the parser has to come back with a refusal and a
  // reason.
  const std::string deep = R"({"creatives": )" + std::string(40, '[') + std::string(40, ']') + "}";
  for (const std::string& bad : {std::string(), std::string("{}"), std::string(R"({"creatives": []})"),
                                std::string(R"({"creatives": [{"icon": "/abs", "text": "t"}]})"), std::string("[1"),
                                deep}) {
    EXPECT_FALSE(cocos2d::parseHouseAdCreatives(bad, why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

// The turn moves on when a new ad id arrives, not on each call. With three creatives, the fourth
// new id, 14, wraps round to the first.
TEST(HouseAdCreatives, EachNewAdTakesTheNextCreativeAndKeepsIt) {
  cocos2d::HouseAdCreatives creatives;
  creatives.setCreatives({{"a", "A"}, {"b", "B"}, {"c", "C"}});
  EXPECT_EQ(creatives.forAd(11).icon, "a");
  EXPECT_EQ(creatives.forAd(11).icon, "a");  // the same ad, frame after frame
  EXPECT_EQ(creatives.forAd(12).icon, "b");
  EXPECT_EQ(creatives.forAd(13).icon, "c");
  EXPECT_EQ(creatives.forAd(14).icon, "a");
}

// A video runs 5000 ms from a start at 1000, so its countdown ends at 6000. Other items get a
// length of 0.
OverlayItem item(OverlayContent::Kind kind, bool video = false) {
  OverlayItem made;
  made.id = 1;
  made.width = 800;
  made.height = 480;
  made.content.kind = kind;
  made.content.video = video;
  made.content.videoLengthMs = video ? 5000 : 0;
  made.content.startedAtMs = 1000;
  return made;
}

TEST(OverlayTaps, TapsLandOnTheirPartsAndTheCloseButtonWaitsForTheCountdown) {
  const auto centre = [](const cocos2d::OverlayRect& r) { return std::make_pair(r.x + r.width / 2, r.y + r.height / 2); };
  const OverlayItem promotion = item(OverlayContent::Kind::Promotion);
  const auto layout = cocos2d::layoutPromotion(promotion);
  const std::pair<const cocos2d::OverlayRect*, const char*> buttons[] = {
      {&layout.yes, "yes"}, {&layout.no, "no"}, {&layout.never, "never"}};
  // The tap points come from the same layout the tap code is checked against, so moving a button
  // does not break this test.
  for (const auto& [rect, answer] : buttons) {
    const auto [x, y] = centre(*rect);
    EXPECT_EQ(cocos2d::tapAction(promotion, x, y, 0), std::optional<std::string>(answer));
  }
  EXPECT_FALSE(cocos2d::tapAction(promotion, 1, 1, 0));

  const OverlayItem video = item(OverlayContent::Kind::FullScreen, true);
  const auto [cx, cy] = centre(cocos2d::layoutFullScreenAd(video).close);
  // One millisecond before 1000 + 5000 the close button does not answer yet, and at 6000 it does.
  EXPECT_FALSE(cocos2d::tapAction(video, cx, cy, 5999)) << "hidden while counting down";
  EXPECT_EQ(cocos2d::tapAction(video, cx, cy, 6000), std::optional<std::string>("close"));
  EXPECT_EQ(cocos2d::countdownLeftMs(video.content, 3500), 2500);

  const OverlayItem still = item(OverlayContent::Kind::FullScreen);
  // With a length of 0 there is nothing to count down, so the close button answers even at time 0.
  EXPECT_EQ(cocos2d::tapAction(still, cx, cy, 0), std::optional<std::string>("close"));

  OverlayItem banner = item(OverlayContent::Kind::Banner);
  banner.x = 240;
  banner.y = 430;
  banner.width = 320;
  banner.height = 50;
  // The banner spans x 240 to 560 and y 430 to 480. The first tap falls inside, the second is 10
  // above its top edge.
  EXPECT_EQ(cocos2d::tapAction(banner, 400, 450, 0), std::optional<std::string>("click"));
  EXPECT_FALSE(cocos2d::tapAction(banner, 400, 420, 0));
}

}  // namespace
