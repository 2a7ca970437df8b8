// The menu button: the rest scale captured at the first press, press and
// release tints, the disabled looks by flag, the focus icon and icon sprite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BitmapLabel.h"
#include "foundation/AssetVariant.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Fixture for buttons that hang in the test scene and have no target, so presses are simulated by
// calling selected() and unselected() directly. Time passes only when a test runs frames.
class MenuItemButtonTest : public WidgetTest {
 protected:
  MenuItemButton* button(const char* sprite = "button-bg") {
    MenuItemButton* made = MenuItemButton::create(sprite, nullptr, nullptr);
    scene()->addChild(made);
    return made;
  }
  // Lets the elastic scale finish.
  void settle() {
    // Forty frames of 1/60 s, about 0.67 s of scene time.
    for (int i = 0; i < 40; ++i) frame(1.0 / 60.0);
  }
  // Reads the tint on the picture itself rather than the colour the button reports. The cast
  // result is dereferenced unchecked, so use it only on a button that has a picture.
  static ccColor3B imageColor(MenuItemButton* b) { return dynamic_cast<CCRGBAProtocol*>(b->getImage())->getColor(); }
};

bool sameColor(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(MenuItemButtonTest, SizesItselfToThePictureAndKeepsItAsTaggedChild) {
  MenuItemButton* b = button();
  // ASSERT leaves the test here if the picture did not load, before the lines below dereference
  // it.
  ASSERT_NE(b->getImage(), nullptr);
  EXPECT_EQ(b->getChildByTag(MenuItemButton::kImageTag), b->getImage());
  EXPECT_EQ(b->getImage()->getAnchorPoint().x, 0.0f);
  EXPECT_GT(b->getContentSize().width, 0.0f);
  EXPECT_FLOAT_EQ(b->getContentSize().width, b->getImage()->getContentSize().width);
}

// A new picture of either art variant keeps the button's size, and so its
// place under an anchor other than the corner (the settings switches).
TEST_F(MenuItemButtonTest, ANewPictureKeepsTheNormalSizeWhateverTheArtVariant) {
  for (const bool hd : {false, true}) {
    SCOPED_TRACE(hd ? "HD art" : "normal art");
    // The rules are set before either picture is created, so the first picture and its replacement
    // load under the same variant.
    overrideAssetRules(AssetRules{hd, false});
    MenuItemButton* b = button("blue_switch");
    // With the anchor at the right edge, the box starts at 600 minus the width. A size that
    // changed with the new picture would therefore move the box as well, which the corner anchor
    // would partly hide.
    b->setAnchorPoint(CCPoint(1.0f, 0.5f));
    b->setPosition(CCPoint(600, 200));
    const CCSize size = b->getContentSize();
    const CCRect box = b->boundingBox();
    b->setImage(QZSprite::create("grey_switch"));
    EXPECT_FLOAT_EQ(b->getContentSize().width, size.width);
    EXPECT_FLOAT_EQ(b->getContentSize().height, size.height);
    EXPECT_TRUE(b->boundingBox().equals(box));
  }
}

// The part tabs start with no name and get their sheet frame afterwards:
// no file called ".png" is read for them, and none is reported missing.
TEST_F(MenuItemButtonTest, AnEmptyNameLooksForNoPicture) {
  std::vector<std::string> logged;
  CCLogSetSink([&](const std::string& line) { logged.push_back(line); });
  MenuItemButton* b = button("");
  // The sink captures the local vector by reference, so it is removed before that vector goes out
  // of scope.
  CCLogSetSink(nullptr);
  EXPECT_EQ(b->getImage(), nullptr);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(logged.empty()) << logged.front();
  b->setImage(QZSprite::create("button-bg"));
  EXPECT_GT(b->getContentSize().width, 0.0f);
}

// Without a picture the tint and opacity setters have nothing to act on: the button goes on
// reporting opacity 255 and the normal colour, whatever was set. The press, release and disable
// calls are here to show that they cope with the null picture too.
TEST_F(MenuItemButtonTest, MissingPictureLeavesAnEmptyButtonThatIgnoresTints) {
  MenuItemButton* b = button("no-such-picture");
  EXPECT_EQ(b->getImage(), nullptr);
  EXPECT_EQ(b->getContentSize().width, 0.0f);
  b->selected();
  b->setOpacity(10);
  b->setColor(ccColor3B{1, 2, 3});
  EXPECT_EQ(b->getOpacity(), 255);
  EXPECT_TRUE(sameColor(b->getColor(), MenuItemButton::kNormal));
  b->unselected();
  // Chooses the disabled look that would tint the picture, the one that has to cope with there
  // being none.
  b->dimImageWhenDisabled = true;
  b->setEnabled(false);
  EXPECT_FALSE(b->isEnabled());
}

// A press grows the button by 5 percent of its rest scale: 0.8 * 1.05 = 0.84. Were the second
// press to start from the grown scale, it would end at 0.882; were the later setScale(2.0) taken
// as the rest scale, the last press would end at 2.1.
TEST_F(MenuItemButtonTest, SecondPressGrowsFromTheScaleCapturedAtTheFirst) {
  MenuItemButton* b = button();
  b->setScale(0.8f);
  b->selected();
  settle();
  EXPECT_NEAR(b->getScaleX(), 0.84f, 1e-3);
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kPressedTint));
  b->selected();  // pressed again while grown
  settle();
  EXPECT_NEAR(b->getScaleX(), 0.84f, 1e-3);
  b->unselected();
  settle();
  EXPECT_NEAR(b->getScaleX(), 0.8f, 1e-3);
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kNormal));
  // A scale set after the first press is not the rest scale.
  b->setScale(2.0f);
  b->selected();
  settle();
  EXPECT_NEAR(b->getScaleX(), 0.84f, 1e-3);
}

// The press flags leave scale and tint alone. The colour set afterwards reaches the picture, and
// keepColorOnRelease stops the release from putting the normal tint back.
TEST_F(MenuItemButtonTest, FlagsKeepScaleAndColours) {
  MenuItemButton* b = button();
  b->scaleOnPress = false;
  b->keepColorOnPress = true;
  b->setScale(0.5f);
  b->selected();
  settle();
  EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kNormal));
  b->setColor(ccColor3B{10, 20, 30});
  b->keepColorOnRelease = true;
  b->unselected();
  EXPECT_TRUE(sameColor(imageColor(b), (ccColor3B{10, 20, 30})));
}

// Three looks on separate buttons: with no flag the picture is hidden, with the image flag it
// stays visible but tinted, and with the caption flag only the caption is tinted. Enabling again
// undoes each.
TEST_F(MenuItemButtonTest, DisabledLooksFollowTheFlags) {
  MenuItemButton* plain = button();
  plain->setEnabled(false);
  EXPECT_FALSE(plain->getImage()->isVisible());
  plain->setEnabled(true);
  EXPECT_TRUE(plain->getImage()->isVisible());

  MenuItemButton* dimmed = button();
  dimmed->dimImageWhenDisabled = true;
  dimmed->setEnabled(false);
  EXPECT_TRUE(dimmed->getImage()->isVisible());
  EXPECT_TRUE(sameColor(imageColor(dimmed), MenuItemButton::kDisabledImage));
  dimmed->setEnabled(true);
  EXPECT_TRUE(sameColor(imageColor(dimmed), MenuItemButton::kNormal));

  MenuItemButton* captioned = button();
  CCLabelBMFont* caption = createBitmapLabel("OK", 0);
  captioned->addChild(caption);
  // Adding the child only puts the label in the tree; setValue tells the button which label is its
  // caption to dim.
  captioned->setValue(caption);
  captioned->dimCaptionWhenDisabled = true;
  captioned->setEnabled(false);
  EXPECT_TRUE(sameColor(caption->getColor(), MenuItemButton::kDisabledCaption));
  EXPECT_TRUE(captioned->getImage()->isVisible());
  EXPECT_TRUE(sameColor(imageColor(captioned), MenuItemButton::kNormal));
  captioned->setEnabled(true);
  EXPECT_TRUE(sameColor(caption->getColor(), MenuItemButton::kNormal));
}

TEST_F(MenuItemButtonTest, FocusIconIsReplacedAndShownOnFocus) {
  MenuItemButton* b = button();
  // Counted before any icon is added, since the picture is already a child. Two setIcon calls must
  // leave one more child, not two.
  const unsigned children = b->getChildrenCount();
  b->setIcon("button-bg_focus", true);
  b->setIcon("button-bg_focus", false);
  EXPECT_EQ(b->getChildrenCount(), children + 1);
  ASSERT_NE(b->focusIcon, nullptr);
  EXPECT_FALSE(b->focusIcon->isVisible());
  EXPECT_FALSE(b->focusIcon->isFlipX());
  b->setFocusVisible(true);
  EXPECT_TRUE(b->focusIcon->isVisible());
  // Without an icon sprite focus does not tint the picture.
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kNormal));

  // A missing file still drops the old icon: the pointer becomes null and the child count returns
  // to where it began.
  b->setIcon("no-such-focus", false);
  EXPECT_EQ(b->focusIcon, nullptr);
  EXPECT_EQ(b->getChildrenCount(), children);
}

// The first sprite given is kept and later ones are ignored. Having one also changes what focus
// does: the picture takes the pressed tint, which it does not with a focus icon alone.
TEST_F(MenuItemButtonTest, FirstIconSpriteWinsAndFocusTintsThroughIt) {
  MenuItemButton* b = button();
  CCSprite* first = CCSprite::create("icon-accept.png");
  CCSprite* second = CCSprite::create("icon-discard.png");
  b->setFocusNodeOnce(first);
  b->setFocusNodeOnce(second);
  EXPECT_EQ(b->iconSprite, first);
  b->setFocusVisible(true);
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kPressedTint));
  b->setFocusVisible(false);
  EXPECT_TRUE(sameColor(imageColor(b), MenuItemButton::kNormal));
  b->setIconTexture("icon-discard.png");
  // The cache hands back the same texture object for the same file, so comparing pointers is
  // enough to show the swap.
  EXPECT_EQ(first->getTexture(), CCTextureCache::sharedTextureCache()->addImage("icon-discard.png"));
}

TEST_F(MenuItemButtonTest, IconTextureWithoutIconSpriteChangesNothing) {
  MenuItemButton* b = button();
  b->setIconTexture("icon-discard.png");
  EXPECT_EQ(b->iconSprite, nullptr);
}

}  // namespace
