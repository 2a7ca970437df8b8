// A button's caption shrinks to the room it is given and remembers how much
// of its size is left, which the translation walk holds to a readable limit.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/MenuItemButton.h"
#include "foundation/TextButton.h"
#include "menu_support.h"

namespace {

using menu_test::MenuTest;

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
    MenuItemButton* button = createTextButton("button-bg", nullptr, "VERY LONG CAPTION", nullptr, nullptr, 1.0f,
                                              kTextButtonCentre, 10.0f, false, 1.0f, 1.0f, 40);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->caption, nullptr);
    const float natural = shownWidth(button);
    ASSERT_GT(natural, 0.0f);
    button->fitCaption(natural * c.firstRoom);
    button->fitCaption(natural * c.secondRoom);
    EXPECT_NEAR(button->captionFit, c.fitLeft, 1e-4f);
    EXPECT_NEAR(shownWidth(button), natural * c.fitLeft, natural * 1e-4f);
  }
}

}  // namespace
