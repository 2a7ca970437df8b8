// A button's caption shrinks to the room it is given and remembers how much
// of its size is left, which the translation walk holds to a readable limit.
#include <gtest/gtest.h>

#include <cmath>

#include "cocos2d.h"

#include "foundation/MenuItemButton.h"
#include "foundation/TextButton.h"
#include "menu_support.h"

namespace {

using menu_test::MenuTest;
using cocos2d::CCRect;

float shownWidth(MenuItemButton* button) {
  return button->caption->getContentSize().width * std::fabs(button->caption->getScaleX());
}

TEST_F(MenuTest, FittingACaptionShrinksItToTheRoomAndKeepsTheShareLeft) {
  struct Case {
    const char* name;
    float firstRoom;   // as a share of the caption's own width
    float secondRoom;  // then fitted again, same measure
    float fitLeft;
  };
  const Case cases[] = {
      {"room to spare", 2.0f, 1.5f, 1.0f},
      {"exactly its width", 1.0f, 1.0f, 1.0f},
      {"half the room", 0.5f, 2.0f, 0.5f},
      {"squeezed twice", 0.5f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Short enough for its button: the factory leaves it at its size.
    MenuItemButton* button = createTextButton("button-bg", nullptr, "LONG", nullptr, nullptr, 1.0f,
                                              kTextButtonCentre, 10.0f, false, 1.0f, 1.0f, 40);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->caption, nullptr);
    ASSERT_FLOAT_EQ(button->captionFit, 1.0f);
    const float natural = shownWidth(button);
    ASSERT_GT(natural, 0.0f);
    button->fitCaption(natural * c.firstRoom);
    button->fitCaption(natural * c.secondRoom);
    EXPECT_NEAR(button->captionFit, c.fitLeft, 1e-4f);
    EXPECT_NEAR(shownWidth(button), natural * c.fitLeft, natural * 1e-4f);
  }
}

// The factory fits a caption into the room its layout leaves it on the
// button: between the margins, beside the icon, and on an arrow's body
// rather than over its point.
TEST_F(MenuTest, TheButtonFactoryShrinksALongCaptionToItsPlace) {
  struct Case {
    const char* name;
    const char* background;
    const char* icon;
    int flags;
    float margin;
    float left;   // the caption's room on the button, as shares of its width
    float right;
  };
  const Case cases[] = {
      {"centred", "button-bg", nullptr, kTextButtonCentre, 17.0f, 0.0f, 1.0f},
      {"centred beside an icon", "button-bg", "icon-accept", kTextButtonCentre, 17.0f, 0.0f, 1.0f},
      {"from the left", "wide-button-bg", "icon-accept", kTextButtonLeft, 25.0f, 0.0f, 1.0f},
      {"on an arrow pointing left", "button-bg-left", nullptr, kTextButtonCentre, 10.0f, 36.0f / 160, 154.0f / 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuItemButton* button = createTextButton(c.background, c.icon, "A CAPTION FAR TOO LONG FOR ANY BUTTON", nullptr,
                                              nullptr, 1.0f, c.flags, c.margin, false, 0.9f, 1.0f, 40);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->caption, nullptr);
    EXPECT_LT(button->captionFit, 1.0f);
    const float width = button->getContentSize().width;
    ASSERT_GT(width, 0.0f);
    const CCRect box = button->caption->boundingBox();
    EXPECT_GE(box.getMinX(), width * c.left + c.margin * 0.5f);
    EXPECT_LE(box.getMaxX(), width * c.right - c.margin * 0.5f);
    if (c.icon) {
      ASSERT_NE(button->iconSprite, nullptr);
      const float iconRight = button->iconSprite->boundingBox().getMaxX();
      EXPECT_GE(box.getMinX(), iconRight - c.margin) << "clear of the icon";
    }
  }
}

}  // namespace
