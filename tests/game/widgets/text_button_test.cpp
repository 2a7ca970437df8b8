// The text-button factory: caption and icon placement per flag, the width
// scale divided out of caption and icon, a missing icon, the caption kept as
// the button's value.
#include <gtest/gtest.h>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/TextButton.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Builds buttons through createTextButton with different flags, icons and scales, then compares
// caption and icon with positions computed from the button's own content size. The make helper
// fixes the arguments that do not vary, and iconOf and iconWidth supply the measured icon size for
// the expected values. Positions are in the button's unscaled coordinates, so the button's own
// scale does not enter them.
class TextButtonTest : public WidgetTest {
 protected:
  // Takes the width scale before the icon scale, while the factory wants them the other way round,
  // so mind the order when passing both.
  MenuItemButton* make(const char* icon, int flags, float widthScale = 1.0f, float iconScale = 1.0f) {
    return createTextButton("button-bg", icon, "PLAY", nullptr, nullptr, 1.0f, flags, kMargin, false, iconScale,
                            widthScale, 40);
  }
  static QZSprite* iconOf(MenuItemButton* b) { return dynamic_cast<QZSprite*>(b->iconSprite); }
  static float iconWidth(MenuItemButton* b, float iconScale = 1.0f) {
    // Needs a button that has an icon: iconOf gives null otherwise, and the pointer is used
    // unchecked.
    QZSprite* icon = iconOf(b);
    return icon->resolutionFactor * icon->getContentSize().width * iconScale;
  }
  static constexpr float kMargin = 17.0f;
};

TEST_F(TextButtonTest, CaptionIsTheValueAndTheButtonIsScaled) {
  MenuItemButton* b = make(nullptr, kTextButtonCentre, 1.5f);
  auto* caption = dynamic_cast<DynamicFont*>(b->getValue());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getParent(), b);
  // The button is stretched by 0.9 * 1.5 = 1.35 across and 0.9 down. With the caption at 0.8 / 1.5
  // across and 0.8 down, both axes come to 0.72 on screen, so the letters keep their shape.
  EXPECT_FLOAT_EQ(b->getScaleX(), 0.9f * 1.5f);
  EXPECT_FLOAT_EQ(b->getScaleY(), 0.9f);
  // The stretch is divided out of the caption.
  EXPECT_FLOAT_EQ(caption->getScaleX(), 0.8f / 1.5f);
  EXPECT_FLOAT_EQ(caption->getScaleY(), 0.8f);
}

TEST_F(TextButtonTest, CaptionPlacementPerFlag) {
  struct Case {
    const char* icon;
    int flags;
    // Expected caption x from W, icon width w and margin m.
    float (*x)(float W, float w, float m);
    float anchorX;
  };
  // With W = 200, w = 57 and m = 17, a centred caption gives up w - m = 40 to the icon: it sits at
  // 40 + 160 / 2 = 120 beside a left icon and at 80 beside a right one. Left-aligned it starts at
  // 17 + 10 + 57 = 84, and right-aligned it ends at 173, or at 116 before a right icon. A free
  // icon takes no room.
  const Case cases[] = {
      {nullptr, kTextButtonCentre, [](float W, float, float) { return W / 2; }, 0.5f},
      {"icon-accept", kTextButtonCentre, [](float W, float w, float m) { return (w - m) + (W - (w - m)) / 2; }, 0.5f},
      {"icon-accept", kTextButtonCentre | kTextButtonIconRight,
       [](float W, float w, float m) { return (W - (w - m)) / 2; }, 0.5f},
      {"icon-accept", kTextButtonLeft, [](float, float w, float m) { return m + 10 + w; }, 0.0f},
      {"icon-accept", kTextButtonLeft | kTextButtonIconRight, [](float, float, float m) { return m + 10; }, 0.0f},
      // A right-aligned caption ignores an icon on the left.
      {"icon-accept", kTextButtonRight, [](float W, float, float m) { return W - m - 10; }, 1.0f},
      {"icon-accept", kTextButtonRight | kTextButtonIconRight,
       [](float W, float w, float m) { return W - m - 10 - w; }, 1.0f},
      {"icon-accept", kTextButtonCentre | kTextButtonIconFree, [](float W, float, float) { return W / 2; }, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    MenuItemButton* b = make(c.icon, c.flags);
    const float W = b->getContentSize().width;
    // A button without an icon must not reach iconWidth, which would dereference null.
    const float w = c.icon ? iconWidth(b) : 0.0f;
    EXPECT_NEAR(b->getValue()->getPositionX(), c.x(W, w, kMargin), 1e-3);
    EXPECT_FLOAT_EQ(b->getValue()->getPositionY(), b->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(b->getValue()->getAnchorPoint().x, c.anchorX);
  }
}

TEST_F(TextButtonTest, IconPlacementAndScale) {
  MenuItemButton* left = make("icon-accept", kTextButtonCentre, 2.0f, 0.9f);
  QZSprite* icon = iconOf(left);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getParent(), left);
  // The icon's centre lies half its width in from the margin. That width includes the icon scale
  // but not the division by the width scale, which shows only in the icon's own horizontal scale
  // below.
  EXPECT_NEAR(icon->getPositionX(), kMargin + iconWidth(left, 0.9f) / 2, 1e-3);
  EXPECT_NEAR(icon->getScaleX(), 0.9f / 2.0f * icon->resolutionFactor, 1e-5);
  EXPECT_NEAR(icon->getScaleY(), 0.9f * icon->resolutionFactor, 1e-5);

  MenuItemButton* right = make("icon-accept", kTextButtonCentre | kTextButtonIconRight);
  EXPECT_NEAR(iconOf(right)->getPositionX(), right->getContentSize().width - kMargin - iconWidth(right) / 2, 1e-3);

  // A free icon is left at the origin for the caller to place.
  MenuItemButton* free = make("icon-accept", kTextButtonCentre | kTextButtonIconFree);
  EXPECT_EQ(iconOf(free)->getPositionX(), 0.0f);
}

TEST_F(TextButtonTest, MissingIconGoesOnWithoutOne) {
  MenuItemButton* b = make("no-such-icon", kTextButtonCentre);
  EXPECT_EQ(b->iconSprite, nullptr);
  // The caption is centred on the whole button, as no room is set aside for the icon that failed
  // to load.
  EXPECT_FLOAT_EQ(b->getValue()->getPositionX(), b->getContentSize().width / 2);
}

TEST_F(TextButtonTest, WithoutPlacementFlagsTheCaptionStaysAtTheOrigin) {
  // Zero sets none of the alignment flags, and then the vertical centring is left out as well.
  MenuItemButton* b = make(nullptr, 0);
  EXPECT_EQ(b->getValue()->getPositionX(), 0.0f);
  EXPECT_EQ(b->getValue()->getPositionY(), 0.0f);
}

TEST_F(TextButtonTest, DisabledCaptionGreysWhenAsked) {
  MenuItemButton* b = make("icon-accept", kTextButtonCentre);
  b->dimCaptionWhenDisabled = true;
  b->setEnabled(false);
  // The grey is looked for on the inner label, which is what carries the caption's colour.
  auto* caption = dynamic_cast<DynamicFont*>(b->getValue());
  ASSERT_NE(caption->bitmapLabel, nullptr);
  EXPECT_EQ(caption->bitmapLabel->getColor().r, MenuItemButton::kDisabledCaption.r);
}

}  // namespace
