// The new-part reveal: nothing without pending parts, the order and the
// first chassis left out, the reveal mark stored and saved per shown part,
// touches during a fly-out, the owner's input, a second start on the same
// layer, the chassis layout, and the pending count and showing state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "garage/GarageCardInfo.h"
#include "garage/PartsAnimation.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

class PartsRevealTest : public garage_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    // A reveal mark of 1 means still to be shown and 2 already shown. With every part at 2,
    // pending() alone decides what a test presents.
    for (const auto& [id, part] : library->parts()) part->revealFlag = 2;
    owner = CCLayer::create();
    harness->scene()->addChild(owner);
    // Both inputs start switched on, so a test can see the reveal take them and give them back.
    owner->setTouchEnabled(true);
    owner->setKeypadEnabled(true);
  }
  void pending(std::initializer_list<int> ids) {
    for (int id : ids) library->findPart(id)->revealFlag = 1;
  }
  std::vector<int> ids(const PartsAnimationBase* reveal) {
    std::vector<int> out;
    for (const LibPart* part : reveal->parts) out.push_back(part->libid);
    return out;
  }
  // EXPECT is used because GoogleTest's ASSERT macros work only in functions that return void. The
  // owner keeps the layer alive from here on.
  template <class Layer>
  Layer* added(Layer* layer) {
    EXPECT_NE(layer, nullptr);
    owner->addChild(layer, PartsAnimationBase::kOwnerZOrder);
    return layer;
  }
  bool ownerInputOn() const { return owner->isTouchEnabled() && owner->isKeypadEnabled(); }
  // The handler gets null for touches and event, so it must act on the end of a touch without
  // looking at where it was.
  void touch(PartsAnimationBase* reveal) { reveal->ccTouchesEnded(nullptr, nullptr); }
  int shownId(PartsAnimationBase* reveal) { return reveal->card ? reveal->card->cardPart->libid : -1; }

  CCLayer* owner = nullptr;
};

TEST_F(PartsRevealTest, WithoutPendingPartsNothingIsShownAndTheOwnerKeepsItsInput) {
  pending({1});  // the first chassis is never presented
  auto* chassis = added(PartsAnimationBase::create(owner));
  auto* workshop = added(PartsAnimation::create(owner));
  EXPECT_EQ(chassis->collectNewChassis(), 0);
  EXPECT_EQ(workshop->collectNewTiresAndEngines(), 0);
  chassis->start();
  workshop->start();
  EXPECT_FALSE(chassis->isShowing());
  EXPECT_FALSE(workshop->isShowing());
  EXPECT_EQ(chassis->card, nullptr);
  EXPECT_TRUE(ownerInputOn());
  EXPECT_FALSE(workshop->isTouchEnabled());
  // Being left out is not the same as being shown: the first chassis keeps its mark of 1.
  EXPECT_EQ(library->findPart(1)->revealFlag, 1);
}

TEST_F(PartsRevealTest, EnginesComeBeforeTyresInLibraryOrderAndEachShownPartIsSaved) {
  // Given mixed and out of order: engine 25 still comes first, then tyres 11 and 13 by id, while
  // chassis 3 is left to the other collector.
  pending({13, 25, 11, 3, 1});
  auto* reveal = added(PartsAnimation::create(owner));
  EXPECT_EQ(reveal->collectNewTiresAndEngines(), 3);
  EXPECT_EQ(ids(reveal), (std::vector<int>{25, 11, 13}));
  auto* chassis = added(PartsAnimationBase::create(owner));
  EXPECT_EQ(chassis->collectNewChassis(), 1);
  EXPECT_EQ(ids(chassis), std::vector<int>{3});

  int flushes = 0;
  // Counts flushes alone. The lambda refers to a local of this test, so it is removed before the
  // test ends.
  SaveStore::setObserver([&](SaveStore::Access access, const char*) { flushes += access == SaveStore::Access::Flush; });
  reveal->start();
  EXPECT_EQ(shownId(reveal), 25);
  // The mark is set as the card appears, not when it is dismissed; part 11, still waiting, keeps
  // its 1 and would be found again by a new reveal.
  EXPECT_EQ(library->findPart(25)->revealFlag, 2);
  EXPECT_EQ(SaveStore::getInt("GP_25AN"), 2);
  EXPECT_EQ(library->findPart(11)->revealFlag, 1);  // not yet shown
  EXPECT_GE(flushes, 1);
  for (int id : {11, 13}) {
    const int before = flushes;
    touch(reveal);
    advance(0.3);
    EXPECT_EQ(shownId(reveal), id);
    EXPECT_EQ(SaveStore::getInt(("GP_" + std::to_string(id) + "AN").c_str()), 2);
    EXPECT_GT(flushes, before);
  }
  SaveStore::setObserver(nullptr);
  touch(reveal);
  advance(0.3);
  EXPECT_FALSE(reveal->isShowing());
  // Reopening the screen finds nothing to show.
  EXPECT_EQ(added(PartsAnimation::create(owner))->collectNewTiresAndEngines(), 0);
}

TEST_F(PartsRevealTest, TouchesDuringAFlyOutAreIgnoredAndTheOwnerWaitsUntilTheEnd) {
  pending({21, 22});
  auto* reveal = added(PartsAnimation::create(owner));
  reveal->collectNewTiresAndEngines();
  reveal->start();
  EXPECT_FALSE(ownerInputOn());
  EXPECT_TRUE(reveal->isTouchEnabled());
  EXPECT_TRUE(reveal->isKeypadEnabled());
  touch(reveal);
  EXPECT_TRUE(reveal->advancing);
  // This touch, the back key and the touch after 0.1 s all fall into the fly-out. Were they
  // counted, the reveal of two parts would be over; instead part 22 follows, at index 1.
  touch(reveal);
  reveal->keyBackClicked();
  advance(0.1);
  touch(reveal);
  EXPECT_EQ(shownId(reveal), 21);  // still flying out
  EXPECT_EQ(reveal->current, 0u);
  advance(0.2);
  EXPECT_EQ(shownId(reveal), 22);
  EXPECT_EQ(reveal->current, 1u);
  EXPECT_FALSE(reveal->advancing);
  EXPECT_EQ(reveal->dim->getOpacity(), PartsAnimationBase::kDimOpacity);
  EXPECT_FALSE(ownerInputOn());
  // The back key advances like a touch. It dismisses the last card, and the owner has its input
  // back once the fly-out has ended.
  reveal->keyBackClicked();
  advance(0.3);
  EXPECT_FALSE(reveal->isShowing());
  EXPECT_TRUE(ownerInputOn());
  EXPECT_FALSE(reveal->isTouchEnabled());
  EXPECT_FALSE(reveal->isKeypadEnabled());
}

TEST_F(PartsRevealTest, ASecondStartOnTheSameLayerTakesTouchesAgain) {
  pending({21});
  auto* reveal = added(PartsAnimation::create(owner));
  reveal->collectNewTiresAndEngines();
  reveal->start();
  touch(reveal);
  advance(0.3);
  ASSERT_FALSE(reveal->isShowing());

  pending({23, 24});
  // 2, not 3: a new collection does not carry over the part from the first round.
  ASSERT_EQ(reveal->collectNewTiresAndEngines(), 2);
  reveal->start();
  EXPECT_TRUE(reveal->isShowing());
  EXPECT_EQ(reveal->dim->getOpacity(), PartsAnimationBase::kDimOpacity);  // not left faded out
  EXPECT_FALSE(ownerInputOn());
  touch(reveal);
  advance(0.3);
  EXPECT_EQ(shownId(reveal), 24);
  touch(reveal);
  advance(0.3);
  EXPECT_FALSE(reveal->isShowing());
  EXPECT_TRUE(ownerInputOn());  // no soft lock
}

TEST_F(PartsRevealTest, TheGarageScreensReadThePendingCountAndTheShowingState) {
  pending({3, 4});
  auto* reveal = added(PartsAnimationBase::create(owner));
  EXPECT_EQ(reveal->getPendingCount(), 0);
  EXPECT_EQ(reveal->collectNewChassis(), 2);
  EXPECT_EQ(reveal->getPendingCount(), 2);
  EXPECT_FALSE(reveal->isShowing());
  reveal->start();
  // The count leaves out the card on display: 2 collected, 1 after start(), then 0 while the last
  // card is still showing. A screen must therefore ask isShowing() to learn whether the reveal is
  // over.
  EXPECT_EQ(reveal->getPendingCount(), 1);
  EXPECT_TRUE(reveal->isShowing());
  // No time is advanced in this test, so each key press has to change the state within the call.
  reveal->keyBackClicked();
  EXPECT_EQ(reveal->getPendingCount(), 0);
  EXPECT_TRUE(reveal->isShowing());
  reveal->keyBackClicked();
  EXPECT_EQ(reveal->getPendingCount(), 0);
  EXPECT_FALSE(reveal->isShowing());
  EXPECT_TRUE(ownerInputOn());
  // The plain reveal moves on at once: no fly-out.
  EXPECT_EQ(reveal->numberOfRunningActions(), 0u);
}

TEST_F(PartsRevealTest, AChassisIsShownAtTheTopLeftWithHowToUseIt) {
  pending({4});
  auto* reveal = added(PartsAnimationBase::create(owner));
  reveal->collectNewChassis();
  reveal->start();
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  ASSERT_NE(reveal->card, nullptr);
  const float s = reveal->card->getZoomScale();
  EXPECT_FLOAT_EQ(s, 0.7f);
  // The zoomed width decides the layout. A card 200 points wide would measure 140, with its centre
  // at 82 and its left edge at 12.
  const float cardW = reveal->card->getContentSize().width * s;
  EXPECT_FLOAT_EQ(reveal->card->getPositionX(), cardW / 2 + 12);
  EXPECT_FLOAT_EQ(reveal->card->getPositionY(), window.height - 2);
  ASSERT_NE(reveal->explanation, nullptr);
  const std::string text = garage_test::textOf(reveal->explanation);
  // rfind() from position 0 gives 0 only if the text starts with this line.
  EXPECT_EQ(text.rfind("Press [x]\n", 0), 0u) << text;
  EXPECT_EQ(garage_test::textOf(reveal->name), library->findPart(4)->getTitleText());
  EXPECT_EQ(garage_test::textOf(reveal->title), "NEW PART");
  // The labels are centred between the zoomed card's width and the window's right edge: for a
  // window of 800 and a card of 140 that is (800 + 140) / 2 = 470.
  for (DynamicFont* label : {reveal->title, reveal->name, reveal->hint})
    EXPECT_FLOAT_EQ(label->getPositionX(), (window.width + cardW) / 2);
  // Name under the heading, the hint at the card's foot.
  EXPECT_LT(reveal->name->getPositionY(), reveal->title->getPositionY());
  EXPECT_LT(reveal->hint->getPositionY(), reveal->explanation->getPositionY());

  // An engine stands at the top centre, without name or explanation.
  pending({27});
  auto* workshop = added(PartsAnimation::create(owner));
  workshop->collectNewTiresAndEngines();
  workshop->start();
  EXPECT_FLOAT_EQ(workshop->card->getPositionX(), window.width / 2);
  // Null for an engine, so code that walks the labels has to check them.
  EXPECT_EQ(workshop->name, nullptr);
  EXPECT_EQ(workshop->explanation, nullptr);
  EXPECT_GT(workshop->hint->numberOfRunningActions(), 0u);  // it blinks
}

}  // namespace
