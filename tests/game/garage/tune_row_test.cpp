// One tune row: the range 0 to level + 1, the stop and wrench sounds, the
// single report per change, a stored value above the range, the label of the
// electric engines' TURBO, and the bar and text it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "garage/GarageUpgradeNode.h"
#include "garage/PartTextTable.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

// Drives a GarageUpgradeNode through onPlus, onMinus, setValue and refresh, then checks three
// results: the value the row reports, the sounds kept by the audio seam and the parts handed to a
// recording delegate. rowFor builds a row from a library record whose level it sets first, since
// that level fixes the range the row works in. It empties the sound record last, so a test hears
// only its own presses.
class RecordingRowDelegate : public GarageUpgradeNode::Delegate {
 public:
  void onTuneValueChanged(GaragePart* part) override { changed.push_back(part); }
  std::vector<GaragePart*> changed;
};

constexpr const char* kEnd = GarageUpgradeNode::kEndSound;
constexpr const char* kWrench = "audio/wrench.ogg";

class TuneRowTest : public garage_test::PanelTest {
 protected:
  // Without a propertyName the row tunes the record's first tunable property. A name the record
  // lacks leaves that same default in place, so a caller that passes a name checks
  // row->property->name afterwards.
  GarageUpgradeNode* rowFor(int libid, int level, const char* propertyName = nullptr) {
    LibPart* record = library->findPart(libid);
    EXPECT_NE(record, nullptr) << libid;
    if (!record) return nullptr;
    // Set before the part is built, because a new part is tuned to the top of its level: level 3
    // gives 4 of 4.
    record->level = level;
    GaragePart* part = garage_test::benchPart(record);
    EXPECT_NE(part, nullptr);
    harness->scene()->addChild(part);
    PartProperty* property = garage_test::firstTunable(record);
    for (int i = 0; propertyName && i < record->getPropertyCount(); ++i)
      if (record->getProperty(i) && record->getProperty(i)->name == propertyName) property = record->getProperty(i);
    GarageUpgradeNode* row = GarageUpgradeNode::create(part, property, &delegate);
    EXPECT_NE(row, nullptr);
    harness->scene()->addChild(row);
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
    return row;
  }
  RecordingRowDelegate delegate;
};

// A press moves the value by one and then clamps it. At level 1 the range is 0 to 2, so a stored 7
// lands on 2 from either button, as 8 and 6 are both too high. The end sound comes first whenever
// the result is a limit, and the wrench follows only if the value changed.
TEST_F(TuneRowTest, PressesClampToTheRangeWithTheirSoundsAndOneReportPerChange) {
  struct Case {
    const char* what;
    int level;
    int stored;
    bool plus;
    int after;
    std::vector<std::string> sounds;
    int reports;
  };
  const std::vector<Case> cases{
      {"plus at the top of level 0", 0, 1, true, 1, {kEnd}, 0},
      {"minus from 1 to 0", 0, 1, false, 0, {kEnd, kWrench}, 1},
      {"minus at 0", 2, 0, false, 0, {kEnd}, 0},
      {"plus inside the range", 2, 1, true, 2, {kWrench}, 1},
      {"plus to the top", 2, 2, true, 3, {kEnd, kWrench}, 1},
      {"plus above the range comes down", 1, 7, true, 2, {kEnd, kWrench}, 1},
      {"minus above the range comes down", 1, 7, false, 2, {kEnd, kWrench}, 1},
      {"minus below the range comes up", 1, -3, false, 0, {kEnd, kWrench}, 1},
  };
  for (const Case& c : cases) {
    GarageUpgradeNode* row = rowFor(21, c.level);
    ASSERT_NE(row, nullptr);
    // Written straight into the definition, so that the press is the row's first dealing with a
    // value such as 7 or -3.
    row->part->getDef()->setProperty(row->property->name, c.stored);
    delegate.changed.clear();
    c.plus ? row->onPlus() : row->onMinus();
    EXPECT_EQ(row->currentValue(), c.after) << c.what;
    EXPECT_EQ(garage_test::effectsHeard(), c.sounds) << c.what;
    EXPECT_EQ(static_cast<int>(delegate.changed.size()), c.reports) << c.what;
    // front() needs at least one report, so the cases that expect none stop before it.
    if (c.reports) {
      EXPECT_EQ(delegate.changed.front(), row->part) << c.what;
      EXPECT_EQ(garage_test::textOf(row->valueLabel),
                std::to_string(c.after) + "/" + std::to_string(c.level + 1))
          << c.what;
    }
  }
}

// Level 0 allows only 0 and 1. The row starts at 1, drops to 0, stays at 0 on the second minus and
// returns to 1, which makes two reports for three presses.
TEST_F(TuneRowTest, WithSoundOffValuesChangeTheSameAndNothingIsPlayed) {
  soundEnabled = false;
  GarageUpgradeNode* row = rowFor(21, 0);
  row->onMinus();
  row->onMinus();
  row->onPlus();
  EXPECT_EQ(row->currentValue(), 1);
  EXPECT_EQ(delegate.changed.size(), 2u);
  EXPECT_TRUE(garage_test::effectsHeard().empty());
}

TEST_F(TuneRowTest, TheBarAndTextShowTheValueOverTheLevelsRange) {
  GarageUpgradeNode* row = rowFor(21, 3);
  // A new part is tuned to its top.
  EXPECT_EQ(garage_test::textOf(row->valueLabel), "4/4");
  EXPECT_FLOAT_EQ(row->progressBar->getPercentage(), 100.0f);
  row->onMinus();
  EXPECT_EQ(garage_test::textOf(row->valueLabel), "3/4");
  // The percentage is the value over level + 1: 3 of 4 is 75.
  EXPECT_FLOAT_EQ(row->progressBar->getPercentage(), 75.0f);
  row->setValue(0);
  EXPECT_FLOAT_EQ(row->progressBar->getPercentage(), 0.0f);
  // An upgrade widens the range on the next refresh.
  row->part->libPart->level = 4;
  // The refresh takes the new level into the label while the value stays at 0.
  row->refresh();
  EXPECT_EQ(garage_test::textOf(row->valueLabel), "0/5");
  // The bar fills from the left, drawn grey over its black track.
  EXPECT_EQ(row->progressBar->getMidpoint().x, 0.0f);
  // A zero y rate keeps the bar at full height, so only its width follows the percentage.
  EXPECT_EQ(row->progressBar->getBarChangeRate().y, 0.0f);
  EXPECT_EQ(row->progressBar->getColor().r, 90);
  EXPECT_LT(row->minusButton->getPositionX(), 0);
  EXPECT_GT(row->plusButton->getPositionX(), 0);
}

// Engine 24 appears with both TURBO and TORQUE, which shows that the special label depends on the
// property as well as on the engine.
TEST_F(TuneRowTest, OnlyTheElectricEnginesLabelTheirTurboAsAcceleration) {
  struct Case {
    int libid;
    const char* property;
    bool acceleration;
  };
  for (const Case& c : {Case{24, "TURBO", true}, Case{26, "TURBO", true}, Case{29, "TURBO", false},
                        Case{31, "TURBO", false}, Case{24, "TORQUE", false}}) {
    GarageUpgradeNode* row = rowFor(c.libid, 0, c.property);
    ASSERT_NE(row, nullptr);
    // Catches a record without the named property, for which rowFor would have fallen back to the
    // first tunable one.
    ASSERT_EQ(row->property->name, c.property) << c.libid;
    const std::string expected =
        c.acceleration ? std::string(Localization::translate("ACCELERATION")) : lookupPartText(c.property);
    EXPECT_EQ(garage_test::textOf(row->titleLabel), expected) << c.libid << " " << c.property;
  }
  // The shipped library labels every adjustable property: no row shows a raw key.
  for (const auto& [id, record] : library->parts()) {
    for (int i = 0; i < record->getPropertyCount(); ++i) {
      const PartProperty* property = record->getProperty(i);
      if (!property || !property->upgrade) continue;
      EXPECT_EQ(partTextTable().count(property->name), 1u) << id << " " << property->name;
    }
  }
}

// The bare engine has a library record but no definition. Each call lacks just one thing, so a
// null result can be put down to it.
TEST_F(TuneRowTest, ARowNeedsAPartWithADefinitionAndAProperty) {
  LibPart* record = library->findPart(21);
  GaragePart* bare = GarageEngine::create(static_cast<LibEngine*>(record), nullptr);
  harness->scene()->addChild(bare);
  EXPECT_EQ(GarageUpgradeNode::create(bare, garage_test::firstTunable(record), &delegate), nullptr);
  EXPECT_EQ(GarageUpgradeNode::create(nullptr, garage_test::firstTunable(record), &delegate), nullptr);
  GaragePart* part = garage_test::benchPart(record);
  harness->scene()->addChild(part);
  EXPECT_EQ(GarageUpgradeNode::create(part, nullptr, &delegate), nullptr);
}

}  // namespace
