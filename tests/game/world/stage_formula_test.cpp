// Every formula answer against the reference table, bit for bit: a wrong
// term, order or precision step changes the ground and fails here.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "foundation/GameState.h"
#include "reference_table.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/SpecialStages.h"

namespace {

using FloatAnswer = std::function<float(Stage&, const ReferenceRow&)>;

// Checks every row of one table name; reports the first few mismatches.
void expectFloatRows(const std::string& name, const FloatAnswer& answer) {
  const std::vector<ReferenceRow> rows = referenceRows(name);
  // With no rows the loop would run zero times and the test would pass, so a mistyped table name
  // has to fail here.
  ASSERT_FALSE(rows.empty()) << name;
  std::map<int, std::unique_ptr<Stage>> stages;
  int failures = 0;
  for (const ReferenceRow& row : rows) {
    auto& stage = stages[row.stage];
    // The map lookup inserts a null pointer for a new number, which is filled here; later rows of
    // that stage reuse the same object and its state.
    if (!stage) stage = makeStage(row.stage);
    ASSERT_NE(stage, nullptr) << row.stage;
    const float got = answer(*stage, row);
    const float want = floatFromBits(row.expected);
    // Comparing bits is stricter than ==: 0.0 and -0.0 differ, and a NaN matches only the same NaN
    // pattern. The && raises the count only on a mismatch, so the first five are printed and the
    // rest still count towards the total below.
    if (bitsOf(got) != bitsOf(want) && ++failures <= 5) {
      ADD_FAILURE() << name << " stage " << row.stage << " x " << row.x << " n " << row.n
                    << ": got " << got << ", want " << want;
    }
  }
  EXPECT_EQ(failures, 0) << name;
}

void expectIntRows(const std::string& name, const std::function<int(Stage&, int)>& answer) {
  const std::vector<ReferenceRow> rows = referenceRows(name);
  ASSERT_FALSE(rows.empty()) << name;
  std::map<int, std::unique_ptr<Stage>> stages;
  int failures = 0;
  for (const ReferenceRow& row : rows) {
    auto& stage = stages[row.stage];
    if (!stage) stage = makeStage(row.stage);
    const int got = answer(*stage, row.n);
    // Integer tables hold plain decimal text here, unlike the float tables, whose expected column
    // is a bit pattern.
    const int want = std::stoi(row.expected);
    if (got != want && ++failures <= 5)
      ADD_FAILURE() << name << " stage " << row.stage << " n " << row.n << ": got " << got
                    << ", want " << want;
  }
  EXPECT_EQ(failures, 0) << name;
}

TEST(StageFormulas, GroundHeightsMatchTheReference) {
  expectFloatRows("height", [](Stage& s, const ReferenceRow& r) { return s.getHeight(r.x); });
}

TEST(StageFormulas, CeilingHeightsMatchTheReference) {
  expectFloatRows("ceiling", [](Stage& s, const ReferenceRow& r) { return s.getCeilingHeight(r.x); });
}

TEST(StageFormulas, BridgePitAndLoopGapsMatchTheReference) {
  // An ASSERT inside the helper returns from the helper only, so the tables after a failed one are
  // still checked.
  expectFloatRows("bridgegap", [](Stage& s, const ReferenceRow& r) { return s.getBridgeGap(r.x); });
  expectFloatRows("pitgap", [](Stage& s, const ReferenceRow& r) { return s.getPitGap(r.x); });
  expectFloatRows("loopgap", [](Stage& s, const ReferenceRow& r) { return s.getLoopGap(r.x); });
}

TEST(StageFormulas, HillFunctionsMatchTheReference) {
  // Section 1 and 0 of the jungle; the other stages ignore the section.
  expectFloatRows("procedural", [](Stage& s, const ReferenceRow& r) {
    return s.getProceduralHeight(r.x, true, r.n);
  });
}

TEST(StageFormulas, TrickTrackSecondHillFunctionMatchesTheReference) {
  expectFloatRows("trickhills", [](Stage& s, const ReferenceRow& r) {
    // The cast is unchecked, so each row of this table must name the trick track stage.
    auto& track = static_cast<StageTrickTrack&>(s);
    // The rows share one stage, so its state is set again for each. Asking for section 2 after
    // section 0 is a change, which takes the count from 1 to 2, and an even count selects the
    // second hills.
    track.lastSection = 0;
    track.sectionChanges = 1;  // the next change makes it even
    return track.getProceduralHeight(r.x, true, 2);
  });
}

TEST(StageFormulas, TreeGapsAndFloorsMatchTheReference) {
  expectFloatRows("treegap", [](Stage& s, const ReferenceRow& r) { return s.getTreeGap(r.x, r.n); });
  expectFloatRows("floor", [](Stage& s, const ReferenceRow& r) { return s.getFloorHeight(r.x); });
}

TEST(StageFormulas, BuildingsMatchTheReference) {
  expectIntRows("buildingsize", [](Stage& s, int n) { return s.getBuildingSize(n); });
  expectIntRows("buildingheight", [](Stage& s, int n) { return s.getBuildingHeight(n); });
  expectIntRows("buildinggap", [](Stage& s, int n) { return s.getBuildingGap(n); });
}

TEST(StageFormulas, CollectableIntervalsMatchTheReferenceOnEveryStage) {
  expectIntRows("interval", [](Stage& s, int n) { return s.getCollectableInterval(n); });
}

TEST(StageFormulas, SpecialSectionsMatchTheReference) {
  // The kind is a free function of the section number, so the stage made for the row goes unused.
  expectIntRows("sectionkind", [](Stage&, int n) { return stageformula::sectionObjectKind(n); });
  expectFloatRows("sectionlength", [](Stage& s, const ReferenceRow& r) { return s.getSectionLength(r.n); });
  expectFloatRows("sectiongap", [](Stage& s, const ReferenceRow& r) { return s.getSectionGap(r.n); });
  expectFloatRows("special", [](Stage& s, const ReferenceRow& r) {
    return s.getSpecialObjectHeight(r.x, r.n);
  });
}

TEST(StageFormulas, NeonSpecialHeightsDependOnTheSelectedVehicle) {
  for (int vehicle : {0, 5, 33}) {
    // The height reads this global during the call, so it is set before the table runs, and each
    // vehicle has a table of its own, such as neonspecial5. A failed ASSERT leaves only the
    // helper, so the return to 1 below still happens.
    selectedCarIndex = vehicle;
    expectFloatRows("neonspecial" + std::to_string(vehicle), [](Stage& s, const ReferenceRow& r) {
      return s.getSpecialObjectHeight(r.x, r.n);
    });
  }
  selectedCarIndex = 1;
}

// The returned zoom of each physics step, from the constructor's value.
void expectZoomSequence(const std::string& name, bool wide) {
  const std::vector<ReferenceRow> rows = referenceRows(name);
  ASSERT_FALSE(rows.empty());
  std::map<int, std::unique_ptr<Stage>> stages;
  // Each row stands for one call on its stage, so a stage's rows must be in step order. Rows of
  // different stages may interleave, as each stage keeps its own zoom.
  for (const ReferenceRow& row : rows) {
    auto& stage = stages[row.stage];
    if (!stage) {
      stage = makeStage(row.stage);
      stage->setWideZoom(wide);
    }
    // Each step eases on from the previous value, so the first mismatch ends the run.
    ASSERT_EQ(bitsOf(stage->getCameraZoom(1.0f / 60.0f)), bitsOf(floatFromBits(row.expected)))
        << name << " stage " << row.stage << " step " << row.n;
  }
}

TEST(StageFormulas, CameraZoomEasesAsTheReferenceSays) {
  expectZoomSequence("zoomwide", true);
  expectZoomSequence("zoomcalm", false);
}

}  // namespace
