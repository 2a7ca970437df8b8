// The part cards: face pictures and labels by rarity, the holding against
// the next level's need (or FULL) and the upgrade arrow, the count-up of a
// drawn card, the fitted part picture, the coin pile, fades and the shine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "card_support.h"
#include "foundation/Localization.h"
#include "garage/CoinPile.h"
#include "garage/GarageCard.h"
#include "garage/GarageCardInfo.h"
#include "garage/NumberAction.h"
#include "garage/UpgradeArrow.h"

using namespace cocos2d;

namespace {

using garage_test::textOf;

// Fixture for cards built on a headless scene. A test sets a record's holding with part(), then
// builds a face from it with card(), so the holding has to be in place before the card is made.
class PartCardsTest : public garage_test::CardSceneTest {
 protected:
  // A part of the shipped library with the given holding.
  LibPart* part(int libid, int cards, int level) {
    // This is the library's own record, not a copy. Two calls with one id return the same object,
    // and the later cards and level replace the earlier ones.
    LibPart* found = library->findPart(libid);
    // EXPECT, because ASSERT leaves with a bare return and cannot be used in a function that
    // returns a value. The null check below covers the failing case.
    EXPECT_NE(found, nullptr) << libid;
    if (found) {
      found->cards = cards;
      found->level = level;
    }
    return found;
  }
  GarageCardInfo* card(LibPart* of) {
    GarageCardInfo* made = GarageCardInfo::create(of);
    // The scene retains the card, so it stays alive and its actions run while a test advances
    // time.
    harness->scene()->addChild(made);
    return made;
  }
  static CCTexture2D* texture(const char* baseName) {
    // The texture cache hands out one object per path, so comparing pointers tells whether a
    // sprite shows this picture. A picture that cannot be loaded gives null.
    return CCTextureCache::sharedTextureCache()->addImage((std::string(baseName) + ".png").c_str());
  }
};

TEST_F(PartCardsTest, EachRarityHasItsBackgroundBannerAndName) {
  struct Case {
    int libid;
    const char* background;
    const char* banner;
  };
  const Case cases[] = {
      {10, "garage/garage-card_bg_basic", "garage/card_class_banner_basic"},
      {11, "garage/garage-card_bg_rare", "garage/card_class_banner_rare"},
      {14, "garage/garage-card_bg_epic", "garage/card_class_banner_epic"},
      {19, "garage/garage-card_bg_legendary", "garage/card_class_banner_legendary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libid);
    LibPart* p = part(c.libid, 1, 1);
    GarageCardInfo* face = card(p);
    // Checked first, since with a missing file the comparison below could match null against null
    // and pass.
    ASSERT_NE(texture(c.background), nullptr);
    EXPECT_EQ(face->getTexture(), texture(c.background));
    ASSERT_NE(face->classBanner, nullptr);
    EXPECT_EQ(face->classBanner->getTexture(), texture(c.banner));
    EXPECT_EQ(textOf(face->rarityLabel), GaragePartLibrary::getRarityName(p->rarity));
    // The equality above would also hold for two empty strings, so the name must have some text as
    // well.
    EXPECT_FALSE(textOf(face->rarityLabel).empty());
  }
  // The card is the size the grid's spacing assumes.
  EXPECT_EQ(card(part(1, 1, 1))->getContentSize().width, 420);
  EXPECT_EQ(card(part(1, 1, 1))->getContentSize().height, 600);
}

TEST_F(PartCardsTest, HoldingShowsCountOrFullAndTheArrowOnlyWhenALevelIsPaid) {
  // Tyre 10 is common: its first level needs the cost of level 1.
  const int need = GarageGachaEngine::getCardCost(RARITY_COMMON, 1);
  // At this level there is no next level to pay for, so a single card already reads as full and
  // the arrow stays away whatever the holding.
  const int top = topLevelOfRarity(RARITY_COMMON);
  struct Case {
    const char* name;
    int cards, level;
    bool full, arrow;
  };
  // Full and arrow are separate answers. In the last row 100000 cards cover every remaining level,
  // so the card reads FULL, yet the part is still at level 1 and can be raised, so the arrow shows
  // too.
  const Case cases[] = {
      {"below the need", need - 1, 1, false, false},
      {"at the need", need, 1, false, true},
      {"above the need", need + 1, 1, false, true},
      {"at the top level", 1, top, true, false},
      {"at the top level with cards to spare", need, top, true, false},
      {"every card of every level", 100000, 1, true, true},
  };
  const bool arrowDrawn = garage_test::builtPictureExists("garage/upgrade_arrow");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibPart* p = part(10, c.cards, c.level);
    GarageCardInfo* face = card(p);
    EXPECT_EQ(face->fullLabel != nullptr, c.full);
    // Exactly one of the two labels exists on a card: the count is not built when FULL is, and the
    // other way round.
    EXPECT_EQ(face->amountLabel != nullptr, !c.full);
    if (face->fullLabel) {
      EXPECT_EQ(textOf(face->fullLabel), Localization::translate("FULL"));
    }
    if (face->amountLabel) {
      EXPECT_EQ(std::string(face->amountLabel->getString()),
                std::to_string(c.cards) + "/" + std::to_string(p->getCardsForNextLevel()));
    }
    // The rule itself is checked in every row, even where the arrow's picture is not built and the
    // sprite cannot be.
    EXPECT_EQ(partCanLevelUp(*p), c.arrow);
    if (arrowDrawn) {
      EXPECT_EQ(face->upgradeArrow != nullptr, c.arrow);
    }
  }
  // Skipping only at the end lets the label and level checks run first. A failure among them still
  // fails the test, as a skip does not hide it.
  if (!arrowDrawn) GTEST_SKIP() << "garage/upgrade_arrow is not built in this tree";
}

TEST_F(PartCardsTest, TheArrowBobsFiveUnitsAboveItsHome) {
  if (!garage_test::builtPictureExists("garage/upgrade_arrow")) GTEST_SKIP() << "garage/upgrade_arrow is not built";
  // 1000 cards at level 1 are there to pay for the next level, without which the card would have
  // no arrow to watch.
  GarageCardInfo* face = card(part(10, 1000, 1));
  ASSERT_NE(face->upgradeArrow, nullptr);
  const CCPoint home = face->upgradeArrow->homePosition;
  float highest = home.y, lowest = home.y;
  // One second in steps of a sixtieth. The samples can miss the exact peak, hence the 0.2
  // tolerance above. The lowest value starts at home, so its exact match means no sample fell
  // below home.
  for (int i = 0; i < 60; ++i) {
    advance(1.0 / 60.0);
    highest = std::max(highest, face->upgradeArrow->getPositionY());
    lowest = std::min(lowest, face->upgradeArrow->getPositionY());
    EXPECT_FLOAT_EQ(face->upgradeArrow->getPositionX(), home.x);
  }
  EXPECT_NEAR(highest, home.y + UpgradeArrow::kBob, 0.2f);
  EXPECT_FLOAT_EQ(lowest, home.y);
}

TEST_F(PartCardsTest, ADrawnCardCountsUpFromItsCardsBefore) {
  // The same part drawn twice in one chest: the second card starts one on.
  LibPart* p = part(12, 3, 1);
  const int need = p->getCardsForNextLevel();
  // The record holds 3 cards in both passes, so the starting number can only come from the draw:
  // the first pass counts 1 to 2, the second 2 to 3.
  for (int before : {1, 2}) {
    SCOPED_TRACE(before);
    GachaCard draw;
    draw.part = p;
    draw.cardsBefore = before;
    GarageCard* shown = GarageCard::create(draw);
    harness->scene()->addChild(shown);
    ASSERT_NE(shown->amountLabel, nullptr);
    // Emptied in each pass, so that the single coin sound expected below belongs to this card and
    // not to the one before.
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
    shown->onRevealed();
    EXPECT_EQ(std::string(shown->amountLabel->getString()), std::to_string(before) + "/" + std::to_string(need));
    // A tenth of a second in, the plate behind the number has already grown while the number is
    // still the old one.
    advance(0.1);
    EXPECT_EQ(std::string(shown->amountLabel->getString()), std::to_string(before) + "/" + std::to_string(need));
    EXPECT_GT(shown->amountBg->getScale(), shown->amountBgScale);
    // At 0.85 seconds in total the number has gone up by one and the coin has sounded once. By
    // 1.35 seconds the plate is back at its own scale.
    advance(0.75);
    EXPECT_EQ(std::string(shown->amountLabel->getString()), std::to_string(before + 1) + "/" + std::to_string(need));
    EXPECT_EQ(garage_test::effectsPlayed("audio/coin.ogg"), 1);
    advance(0.5);
    EXPECT_FLOAT_EQ(shown->amountBg->getScale(), shown->amountBgScale);
  }
}

TEST_F(PartCardsTest, ASurplusCardBlinksFullAndCountsNothing) {
  LibPart* p = part(10, 100000, 1);
  GachaCard draw;
  draw.part = p;
  draw.cardsBefore = 100000;
  draw.isDust = true;
  draw.dust = 10000;
  GarageCard* shown = GarageCard::create(draw);
  harness->scene()->addChild(shown);
  ASSERT_NE(shown->fullLabel, nullptr);
  shown->onRevealed();
  int hidden = 0;
  // 72 frames are 1.2 seconds. Counting hidden frames catches the blink without fixing its rhythm.
  for (int i = 0; i < 72; ++i) {
    advance(1.0 / 60.0);
    if (!shown->fullLabel->isVisible()) ++hidden;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(garage_test::effectsPlayed("audio/coin.ogg"), 0);
}

TEST_F(PartCardsTest, NumberActionWritesValueAndTotalOrTheBareValue) {
  struct Case {
    int from, to, total;
    float t;
    const char* text;
  };
  // From 3 to 7 at half time gives 3 + 4 * 0.5 = 5. A total of -1 drops the slash and total. In
  // the last case 2.99 is written as 2, so fractions are cut off, not rounded, and the end value
  // appears only on arrival.
  const Case cases[] = {
      {3, 7, 10, 0.0f, "3/10"}, {3, 7, 10, 0.5f, "5/10"}, {3, 7, 10, 1.0f, "7/10"},
      {3, 7, -1, 0.5f, "5"},    {3, 7, -1, 1.0f, "7"},    {2, 3, 4, 0.99f, "2/4"},
  };
  for (const Case& c : cases) {
    CCLabelBMFont* label = CCLabelBMFont::create("x", "fonts/gamefont.fnt");
    ASSERT_NE(label, nullptr);
    NumberAction* count = NumberAction::create(c.from, c.to, c.total, 0.5f);
    // The label must be set as target before the first update. Update is called directly with the
    // elapsed fraction, so the half-second duration plays no part here.
    count->startWithTarget(label);
    count->update(c.t);
    EXPECT_EQ(std::string(label->getString()), c.text) << c.from << ".." << c.to << " at " << c.t;
  }
}

TEST_F(PartCardsTest, ChassisAndTwoNamedEnginesAreDrawnLargerThanTheFit) {
  struct Case {
    int libid;
    float enlarged;
  };
  // Chassis 1, engines 21 (straight four) and 31 (turbine) are enlarged;
  // engine 22, tyre 10 just fit.
  const Case cases[] = {{1, 1.2f}, {4, 1.2f}, {21, 1.2f}, {31, 1.2f}, {22, 1.0f}, {10, 1.0f}, {25, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libid);
    GarageCardInfo* face = card(part(c.libid, 1, 1));
    ASSERT_NE(face->partImage, nullptr);
    const CCSize image = face->partImage->getContentSize();
    // The content size ignores scaling, so the longer side is multiplied by the scale to get the
    // drawn length. On a card 420 wide the fit is 0.55 * 420 = 231, and 277.2 when enlarged by
    // 1.2.
    const float longest = std::max(image.width, image.height) * face->partImage->getScaleX();
    EXPECT_NEAR(longest, 0.55f * face->getContentSize().width * c.enlarged, 0.01f);
  }
}

TEST_F(PartCardsTest, TheFeatureTitleIsSmallerInTraditionalChinese) {
  // The table is shared by the whole program, and an earlier test may have filled it already.
  if (languageTable.empty()) Localization::registerLanguages();
  for (int id : {1, 12, 9}) {
    Localization::loadLanguage(Localization::languageById(id));
    ASSERT_EQ(currentLanguageId, id);
    // Built anew for each language, after the switch, so the title is made with that language
    // loaded.
    GarageCardInfo* face = card(part(21, 1, 1));
    ASSERT_NE(face->featureTitle, nullptr);
    EXPECT_EQ(face->featureTitleFontSize, id == 12 ? 42 : 50) << id;
    if (face->featureTitle->systemLabel) {
      EXPECT_EQ(face->featureTitle->systemLabel->getFontSize(), id == 12 ? 42 : 50) << id;
    } else {
      // Without a system label there is no font size to read back, which is accepted for the other
      // two languages only.
      EXPECT_NE(id, 12) << "traditional Chinese draws with the system font";
    }
  }
  // The loaded language is global, so language 1 is put back for the tests that follow.
  Localization::loadLanguage(Localization::languageById(1));
}

TEST_F(PartCardsTest, TheCoinPileShowsItsCoinsOnlyOnceItHasAGridPlace) {
  CoinPile* pile = CoinPile::create(20000);
  harness->scene()->addChild(pile);
  ASSERT_NE(pile->pileLabel, nullptr);
  EXPECT_EQ(std::string(pile->pileLabel->getString()), "+20000");
  EXPECT_FALSE(pile->pileLabel->isVisible());
  EXPECT_FLOAT_EQ(pile->getGridScale(), 0.39f);
  EXPECT_FLOAT_EQ(pile->getZoomScale(), 0.91f);
  // Receiving a place is what reveals the label; creating the pile and adding it to the scene left
  // it hidden.
  pile->setGridPosition(CCPoint(120, 80));
  EXPECT_TRUE(pile->pileLabel->isVisible());
  EXPECT_EQ(pile->getGridPosition().x, 120);
  EXPECT_EQ(pile->getGridPosition().y, 80);
}

// Every descendant of `node` with an opacity has `opacity`.
void expectOpacityEverywhere(CCNode* node, GLubyte opacity, int& checked) {
  CCArray* children = node->getChildren();
  // A node without children may return a null array, so the pointer is tested on every turn before
  // the count.
  for (unsigned i = 0; children && i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (auto* coloured = dynamic_cast<CCRGBAProtocol*>(child)) {
      EXPECT_EQ(coloured->getOpacity(), opacity);
      ++checked;
    }
    // Called for every child, even one without an opacity of its own, since coloured nodes may
    // hang below it. The count keeps adding up through the recursion, so the caller must start it
    // at 0.
    expectOpacityEverywhere(child, opacity, checked);
  }
}

TEST_F(PartCardsTest, FadingACardFadesEveryPartOfIt) {
  GarageCardInfo* face = card(part(21, 1, 1));
  face->setOpacity(90);
  EXPECT_EQ(face->getOpacity(), 90);
  int checked = 0;
  expectOpacityEverywhere(face, 90, checked);
  // Guards against a walk that found almost nothing, which would pass without having compared
  // anything.
  EXPECT_GT(checked, 8);  // banners, plates, pictures and every label's letters
  // The fade action works through the card's own setOpacity, so it must reach the children on each
  // step. Advancing 0.3 seconds lets the 0.2 second fade finish.
  face->runAction(CCFadeTo::create(0.2f, 0));
  advance(0.3);
  checked = 0;
  expectOpacityEverywhere(face, 0, checked);
}

TEST_F(PartCardsTest, ACardTooSmallForTheShineMarginShinesAtItsCentre) {
  GarageCardInfo* face = card(part(21, 1, 1));
  struct Case {
    float w, h;
  };
  // With 60 units kept free on each side, a length of 120 or less leaves no range and the middle
  // is used. At 100 by 600, x is 50 while y still varies from 60 up to, but not including, 540.
  for (const Case& c : {Case{100, 100}, Case{120, 120}, Case{100, 600}, Case{0, 0}}) {
    face->setContentSize(CCSize(c.w, c.h));
    // Repeated because the position may differ from call to call, and one draw could fall inside
    // the range by luck.
    for (int i = 0; i < 20; ++i) {
      const CCPoint at = face->nextShinePosition();
      if (c.w <= 120) {
        EXPECT_FLOAT_EQ(at.x, c.w / 2);
      }
      if (c.h <= 120) {
        EXPECT_FLOAT_EQ(at.y, c.h / 2);
      } else {
        EXPECT_GE(at.y, 60);
        EXPECT_LT(at.y, c.h - 60);
      }
    }
  }
  // A full-size card sparkles anywhere 60 units inside its edges.
  face->setContentSize(CCSize(420, 600));
  face->playShine();
  EXPECT_GE(face->shine->getPositionX(), 60);
  EXPECT_LT(face->shine->getPositionX(), 360);
}

TEST_F(PartCardsTest, APartWhosePicturesAreMissingStillMakesACard) {
  LibPart* p = part(21, 1, 1);
  // Kept as copies because the names are overwritten in the shared record, which later cards of
  // part 21 read too.
  const std::string sprite = p->sprite, effect = p->effect;
  p->sprite = "garage/no_such_picture";
  p->effect = "garage/no_such_effect";
  GarageCardInfo* face = card(p);
  EXPECT_EQ(face->partImage, nullptr);
  EXPECT_EQ(face->effectImage, nullptr);
  EXPECT_NE(face->classBanner, nullptr);
  // The checks above are EXPECTs, so a failing one still gets here and the record is put back.
  p->sprite = sprite;
  p->effect = effect;
}

}  // namespace

namespace {

TEST_F(PartCardsTest, AFeatureWordTheGameTranslatesReadsAsElsewhereAndValuesStay) {
  if (languageTable.empty()) Localization::registerLanguages();
  Localization::loadLanguage(Localization::languageByPoFile("translations/french.po"));
  // If the translation equalled its key, the comparison below could not tell a translated title
  // from an untouched one.
  ASSERT_STRNE(Localization::translate("AWD"), "AWD");
  GarageCardInfo* chassis = card(part(1, 1, 1));  // its feature is AWD
  ASSERT_NE(chassis->featureTitle, nullptr);
  EXPECT_EQ(textOf(chassis->featureTitle), Localization::translate("AWD"));
  GarageCardInfo* engine = card(part(21, 1, 1));
  // This engine's feature is a value and not a word, so it must come through unchanged while
  // French is loaded.
  EXPECT_EQ(textOf(engine->featureTitle), engine->cardPart->getAdValueText());  // "-50%" as the library has it
  Localization::loadLanguage(Localization::languageById(1));
}

}  // namespace
