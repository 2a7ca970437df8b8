// Catalogue cards and their column: the state text and what goes with it,
// the NEW mark, the picture's fit, the lock that goes once the part is owned,
// and the column's spacing, hit test, indices, owned-part walk, highlight,
// focus frames and chassis picture.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "garage/GarageChassis.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "workbench_fixture.h"

using namespace cocos2d;

namespace {

using garage_test::WorkbenchTest;

// A DynamicFont shows its text through a bitmap label or a system label. The bitmap one is asked
// first, and a font with neither gives an empty text, so a comparison fails instead of crashing.
std::string labelText(DynamicFont* label) {
  if (label->bitmapLabel) return label->bitmapLabel->getString();
  return label->systemLabel ? label->systemLabel->getString() : "";
}

// Builds parts and cards on top of the workbench fixture. The records belong to the shared
// library, so a state set here is seen by each part made from the same libid.
class StockCardTest : public WorkbenchTest {
 protected:
  // The scale set here is only a starting value, as the card fits the picture to itself later. A
  // part that could not be created is passed on as null for the test to notice.
  GaragePart* tire(int libid) {
    GarageTire* part = GarageTire::create(library->findTire(libid), &delegate);
    if (part) part->setScale(0.2f);
    return part;
  }
  GaragePart* engine(int libid) {
    GarageEngine* part = GarageEngine::create(library->findEngine(libid), &delegate);
    // An engine keeps the scale that create gave it and is shrunk by a factor, whereas a tyre's
    // scale is simply replaced.
    if (part) part->setScale(part->getScale() * 0.3f);
    return part;
  }
  // The card is put into the scene, so its actions run when the harness advances frames.
  GarageStockCard* card(GaragePart* part) {
    GarageStockCard* made = GarageStockCard::create(part);
    if (made) harness->scene()->addChild(made);
    return made;
  }
  // Writes the record only. A card that already exists keeps its old look until its refresh or the
  // column's refreshCard is called.
  static void setState(int libid, int cards, int level) {
    LibPart* record = GaragePartLibrary::getInstance()->findPart(libid);
    record->cards = cards;
    record->level = level;
  }
};

TEST_F(StockCardTest, StateTextColoursArrowAndPulseFollowTheRecord) {
  LibPart* record = library->findTire(11);  // a rare tyre
  const int top = topLevelOfRarity(record->rarity);
  // The level is set to 0 before the cost is read, because the rows that use the cost are level 0
  // rows.
  record->level = 0;
  const int cost = record->getCardsForNextLevel();
  const struct {
    const char* name;
    int cards, level;
    // Levels are stored from 0 and shown from 1, so a record at level 2 reads LEVEL 3.
    std::string text;
    bool grey, arrow, pulse, locked;
  } cases[] = {
      {"locked", 0, 0, GaragePartLibrary::getRarityName(record->rarity), true, false, false, true},
      {"upgradable", cost, 0, Localization::translate("UPGRADE"), false, true, true, false},
      {"top level with cards", 500, top, Localization::translate("MAX"), false, false, false, false},
      {"level 2, too few cards", 0, 2, std::string(Localization::translate("LEVEL ")) + "3", false, false, false,
       false},
      {"level 0 with one card short", cost - 1, 0, std::string(Localization::translate("LEVEL ")) + "1", false, false,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record has to be set before the card is made, since this test never refreshes and checks
    // what create shows.
    setState(11, c.cards, c.level);
    GarageStockCard* shown = card(tire(11));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(labelText(shown->levelLabel), c.text);
    const GLubyte text = c.grey ? 140 : 255;
    // Only a bitmap label has a colour to read here. With a system label the expected value is
    // used on both sides.
    EXPECT_EQ(shown->levelLabel->bitmapLabel ? shown->levelLabel->bitmapLabel->getColor().r : text, text);
    EXPECT_EQ(shown->titleLabel->bitmapLabel ? shown->titleLabel->bitmapLabel->getColor().r : text, text);
    ASSERT_NE(shown->upgradeArrow, nullptr);
    EXPECT_EQ(shown->upgradeArrow->isVisible(), c.arrow);
    // The pulse runs on the holder around the label, so it is recognised by the holder having an
    // action.
    EXPECT_EQ(shown->labelHolder->numberOfRunningActions() > 0, c.pulse);
    EXPECT_EQ(shown->isLocked(), c.locked);
    EXPECT_EQ(shown->getPart()->getColor().r, c.locked ? 70 : 255);
    if (c.locked) {
      EXPECT_EQ(shown->lockIcon->getParent(), shown->getPart());
      // The lock keeps one size on every card.
      const float factor = static_cast<QZSprite*>(shown->lockIcon)->resolutionFactor;
      // The lock is a child of the part, so the two scales multiply on screen. A part scaled to
      // 0.5 needs a lock scale of 0.5 times the factor to reach 0.25 times the factor.
      EXPECT_NEAR(shown->lockIcon->getScaleX() * shown->getPart()->getScaleX(), 0.25f * factor, 1e-4f);
    }
    // A new card is not highlighted, whatever its state. A highlighted one has opacity 128.
    EXPECT_EQ(shown->getOpacity(), 0);
  }
}

TEST_F(StockCardTest, APartObtainedWhileShownLosesItsLockOnRefresh) {
  setState(13, 0, 0);
  GarageStockCard* shown = card(tire(13));
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isLocked());
  // A single card at level 0 is enough to own the part, though not enough for its next level, so
  // the text becomes LEVEL 1 and not UPGRADE.
  setState(13, 1, 0);
  shown->refresh();
  EXPECT_FALSE(shown->isLocked());
  // The lock was a child of the part, so a count of 0 shows that it was removed and not just
  // hidden.
  EXPECT_EQ(shown->getPart()->getChildrenCount(), 0u);
  EXPECT_EQ(shown->getPart()->getColor().r, 255);
  EXPECT_EQ(labelText(shown->levelLabel), std::string(Localization::translate("LEVEL ")) + "1");
  EXPECT_EQ(shown->titleLabel->bitmapLabel ? shown->titleLabel->bitmapLabel->getColor().g : 255, 255);
}

TEST_F(StockCardTest, AnUpgradeThatStopsThePulseLeavesTheTextAtItsSize) {
  LibPart* record = library->findTire(12);
  record->level = 0;
  setState(12, record->getCardsForNextLevel(), 0);
  GarageStockCard* shown = card(tire(12));
  // Twenty frames are a third of a second, which lets the pulse change the holder's scale before
  // it is stopped.
  for (int i = 0; i < 20; ++i) harness->updateFrame(1.0 / 60);
  setState(12, 0, 1);
  shown->refresh();
  EXPECT_EQ(shown->labelHolder->numberOfRunningActions(), 0u);
  // Stopping an action leaves a node at the scale it had reached, so the refresh has to set it
  // back to 1.
  EXPECT_FLOAT_EQ(shown->labelHolder->getScale(), 1.0f);
  EXPECT_FALSE(shown->upgradeArrow->isVisible());
}

TEST_F(StockCardTest, TheNewMarkShowsOnlyForAPartNotYetLookedAt) {
  // 0 and 2 both hide the mark, so the flag must be compared with 1 and not treated as true or
  // false.
  for (int flag : {0, 1, 2}) {
    SCOPED_TRACE(flag);
    library->findTire(14)->newFlag = flag;
    GarageStockCard* shown = card(tire(14));
    ASSERT_NE(shown->newIcon, nullptr);
    EXPECT_EQ(shown->newIcon->isVisible(), flag == 1);
    EXPECT_EQ(shown->newIcon->getRotation(), -10);
    // The tilt and the action are there even while the mark is hidden, so only its visibility
    // depends on the flag.
    EXPECT_EQ(shown->newIcon->numberOfRunningActions(), 1u);
  }
}

TEST_F(StockCardTest, EveryPictureFitsItsCardAndTwoEnginesAreShownLarger) {
  std::vector<GaragePart*> parts;
  for (LibTire* record : library->getTireList()) parts.push_back(tire(record->libid));
  for (LibEngine* record : library->getEngineList()) parts.push_back(engine(record->libid));
  int enlarged = 0;
  for (GaragePart* part : parts) {
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->libPart->sprite);
    GarageStockCard* shown = card(part);
    ASSERT_NE(shown, nullptr);
    const CCSize cardSize = shown->getContentSize();
    const CCSize picture = part->getContentSize();
    const bool large = part->libPart->sprite == "garage/card_item_engine_turbine_unit" ||
                       part->libPart->sprite == "garage/card_item_engine_straight4_unit";
    enlarged += large;
    // The tighter of the two directions decides. For a card 80 wide and 100 high and a picture of
    // 200 by 200, that is min(0.5, 0.4) = 0.4, times 0.95 = 0.38. With 1.2 the picture reaches
    // beyond the card in that direction.
    const float fit = std::min(cardSize.height / picture.height, cardSize.width / picture.width) *
                      (large ? 1.2f : 0.95f);
    EXPECT_NEAR(part->getScaleX(), fit, 1e-4f);
    EXPECT_FLOAT_EQ(part->getPositionX(), 44);
    // The centre lies above the card's middle: a height of 100 gives 100 x 1.15 x 0.5 - 5 = 52.5.
    EXPECT_FLOAT_EQ(part->getPositionY(), cardSize.height * 1.15f * 0.5f - 5);
    EXPECT_FLOAT_EQ(part->homePosition.y, part->getPositionY());
    EXPECT_TRUE(part->isFromBar);
    EXPECT_EQ(part->getParent(), shown);
  }
  // Guards the sprite names above: if one were renamed, its engine would no longer be counted as
  // large.
  EXPECT_EQ(enlarged, 2);
}

TEST_F(StockCardTest, AColumnStacksCardsFromTheTopEightPointsApart) {
  GarageStockBar* bar = GarageStockBar::create(600);
  ASSERT_NE(bar, nullptr);
  // The first card starts 4 points below the top of a column 600 high.
  EXPECT_FLOAT_EQ(bar->getNextCardTop(), 596);
  for (int libid : {10, 11, 12}) bar->addCard(tire(libid));
  ASSERT_EQ(bar->getCards().size(), 3u);
  float top = 596;
  for (GarageStockCard* shown : bar->getCards()) {
    const CCRect box = shown->boundingBox();
    EXPECT_FLOAT_EQ(box.getMaxY(), top);
    EXPECT_FLOAT_EQ(box.getMinX(), 0);
    // The expected top is carried from card to card, so a wrong height or gap anywhere shows at
    // the next one. After the loop it is the place of a fourth card.
    top = box.getMinY() - kStockCardGap;
  }
  EXPECT_FLOAT_EQ(bar->getNextCardTop(), top);
}

class StockBarTest : public StockCardTest {
 protected:
  void SetUp() override {
    StockCardTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the column
    // would be built on a fixture that is not ready.
    if (IsSkipped()) return;
    // Owned, locked, owned, locked.
    setState(10, 1, 0);
    setState(11, 0, 0);
    // Tyre 12 has no cards but a level, which also counts as owned. Tyre 10 is the opposite case,
    // with a card and level 0.
    setState(12, 0, 3);
    setState(13, 0, 0);
    bar = GarageStockBar::create(500);
    for (int libid : {10, 11, 12, 13}) bar->addCard(tire(libid));
    // Moved off the origin, so a touch test that mixed up the column's own coordinates with world
    // coordinates would miss.
    bar->setPosition(CCPoint(20, -30));
    harness->scene()->addChild(bar);
  }
  GaragePart* partOf(int index) const { return bar->getCards()[index]->getPart(); }
  GarageStockBar* bar = nullptr;
};

TEST_F(StockBarTest, FindsCardsByTouchAndByRecord) {
  const CCRect second = bar->getCards()[1]->boundingBox();
  EXPECT_EQ(bar->partAtPoint(CCPoint(second.getMidX(), second.getMidY())), partOf(1));
  // The middle of the gap under the second card belongs to neither neighbour.
  EXPECT_EQ(bar->partAtPoint(CCPoint(second.getMidX(), second.getMinY() - kStockCardGap / 2)), nullptr);
  harness->drawFrame();
  const CCPoint world = bar->convertToWorldSpace(CCPoint(second.getMidX(), second.getMidY()));
  CCTouch touch;
  // Touches are measured from the top of the screen and world points from the bottom, so y is
  // turned over.
  touch.setTouchInfo(0, world.x, harness->height() - world.y);
  EXPECT_EQ(bar->partAtTouch(&touch), partOf(1));
  GaragePart* twin = tire(12);  // another sprite of the same record
  EXPECT_EQ(bar->indexOfPart(twin), 2);
  EXPECT_EQ(bar->indexOfPart(tire(15)), -1);
  EXPECT_EQ(bar->indexOfPart(nullptr), -1);
}

TEST_F(StockBarTest, OwnedPartsAreWalkedBothWaysWithWrapping) {
  // The locked card at index 1 is passed over. From index 2 the walk passes the locked last card
  // and wraps to index 0.
  EXPECT_EQ(bar->nextOwnedPart(partOf(0)), partOf(2));
  EXPECT_EQ(bar->nextOwnedPart(partOf(2)), partOf(0));
  EXPECT_EQ(bar->previousOwnedPart(partOf(0)), partOf(2));
  EXPECT_EQ(bar->previousOwnedPart(partOf(2)), partOf(0));
  // The walk may start from a locked card; it only never ends on one.
  EXPECT_EQ(bar->nextOwnedPart(partOf(1)), partOf(2));
  EXPECT_EQ(bar->previousOwnedPart(partOf(3)), partOf(2));
  EXPECT_EQ(bar->nextOwnedPart(tire(15)), nullptr);
  // Only the record changes and no card is refreshed, so the walk must read ownership at the time
  // of the call. With one owned part left it comes back to where it began.
  setState(12, 0, 0);
  EXPECT_EQ(bar->nextOwnedPart(partOf(0)), partOf(0));  // the only owned part
  EXPECT_EQ(bar->previousOwnedPart(partOf(0)), partOf(0));
}

TEST_F(StockBarTest, HighlightAndFocusMarkOnlyCardsInTheColumn) {
  // The argument is a new sprite, so the card is matched by its record and not by pointer.
  bar->highlightCard(tire(11));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->getCards()[i]->getOpacity(), i == 1 ? 128 : 0);
  // A part that is not in the column clears the old highlight and sets no new one.
  bar->highlightCard(tire(16));
  for (GarageStockCard* shown : bar->getCards()) EXPECT_EQ(shown->getOpacity(), 0);
  const struct {
    int index;
    int shown;
  } focus[] = {{2, 2}, {0, 0}, {-1, -1}, {4, -1}, {99, -1}};
  for (const auto& f : focus) {
    SCOPED_TRACE(f.index);
    // Indices run from 0 to 3 here. -1, 4 and 99 lie outside and hide the frame on each card
    // instead of keeping the last one.
    bar->setFocusIndex(f.index);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->getCards()[i]->focusFrame->isVisible(), i == f.shown);
  }
  setState(11, 3, 0);
  bar->refreshCard(tire(11));
  EXPECT_FALSE(bar->getCards()[1]->isLocked());
  EXPECT_TRUE(bar->getCards()[3]->isLocked());
}

TEST_F(StockBarTest, TheChassisPictureReplacesTheLastAndIsNoCard) {
  GarageChassis* first = GarageChassis::create(library->findChassis(1), &delegate);
  GarageChassis* second = GarageChassis::create(library->findChassis(2), &delegate);
  ASSERT_TRUE(first && second);
  // The extra reference keeps the first picture alive once the column lets go of it, so that its
  // parent can still be asked for. The release below balances it.
  first->retain();
  bar->setChassisImage(first);
  EXPECT_EQ(first->getParent(), bar);
  bar->setChassisImage(second);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), bar);
  EXPECT_EQ(bar->getChassisImage(), second);
  first->release();
  EXPECT_EQ(bar->getCards().size(), 4u);
  // Four cards and one picture: the picture is a child of the column but not in its card list, so
  // child count and card count differ.
  EXPECT_EQ(bar->getChildrenCount(), 5u);
  EXPECT_EQ(bar->indexOfPart(second), -1);
  // Placed far from the cards, so a hit there could only come from the picture itself.
  second->setPosition(CCPoint(-500, -500));
  EXPECT_EQ(bar->partAtPoint(CCPoint(-500, -500)), nullptr);
  bar->setFocusIndex(0);
  EXPECT_TRUE(bar->getCards()[0]->focusFrame->isVisible());
}

}  // namespace
