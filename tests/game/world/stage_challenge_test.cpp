// The daily challenge's stage: the inner stage by slot, what it answers
// itself and what it hands on, the day's block order and section layout,
// and the seeded ground of every slot against values computed apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "recording_stage.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/stages/StageChallenge.h"

namespace {

using world_test::RecordingStage;

// What the tests vary about a block. The defaults let a test that only cares about names write
// {"A"} and get a flat block 40 wide, without growth and of type 0.
struct BlockSpec {
  std::string name;
  float width = 40.0f;
  float growth = 0.0f;  // "enddx"
  int type = 0;
};

// Builds the block file as JSON text: per block a straight ground chain from x = 0 to the width at
// y = 0, marked as both entry and exit. `row` is the block's place in the list. Names go in
// unescaped, so they must not contain quotes or backslashes.
std::string blockFile(const std::vector<BlockSpec>& blocks) {
  std::string bodies;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockSpec& b = blocks[i];
    if (!bodies.empty()) bodies += ",";
    bodies += R"({"name": ")" + b.name + R"(", "fixture": [{"name": "ground", "chain": {"vertices": {"x": [0, )" +
              std::to_string(b.width) + R"(], "y": [0, 0]}}, "customProperties": [{"name": "entry", "bool": true},
              {"name": "exit", "bool": true}, {"name": "enddx", "float": )" + std::to_string(b.growth) +
              R"(}]}], "customProperties": [{"name": "row", "int": )" + std::to_string(i) +
              R"(}, {"name": "type", "int": )" + std::to_string(b.type) + "}]}";
  }
  return R"({"body": [)" + bodies + "]}";
}

// Returns the rows of one kind with the kind word cut off: "shuffle 7 a,b" becomes "7 a,b". The
// space is part of the match, so a kind that merely begins with the same letters is not picked up.
std::vector<std::string> referenceLines(const std::string& kind) {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  const std::string path =
      (tests ? std::string(tests) + "/.." : std::string(".")) + "/tools/reference/challenge_reference.txt";
  std::ifstream in(path);
  // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. An
  // unreadable file yields no rows, which the callers catch by checking the row count.
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + " ", 0) == 0) lines.push_back(line.substr(kind.size() + 1));
  return lines;
}

// Copies the bytes, since reading an unsigned through a float pointer would break the aliasing
// rules.
float fromBits(unsigned bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

class StageChallengeTest : public ::testing::Test {
 protected:
  // The provider is a singleton. Without this the blocks of one test would still be loaded in the
  // next, and tests that expect no blocks would depend on the run order.
  void TearDown() override { TerrainBlockProvider::destroyInstance(); }

  // Call this before make() where the sequence matters, as a stage builds its order from the
  // blocks the provider holds. The size check catches a fixture the parser didn't take whole; a
  // failure there leaves only this helper, not the calling test.
  static void load(const std::vector<BlockSpec>& blocks) {
    TerrainBlockProvider::getInstance()->loadText(blockFile(blocks), "fixture-blocks");
    ASSERT_EQ(TerrainBlockProvider::getInstance()->getBlocks().size(), blocks.size());
  }
  // The seed given here is the day's and decides the block order. The ground has its own seeding
  // through setSeed, which this helper does not call. An unknown slot gives a null pointer.
  static std::unique_ptr<StageChallenge> make(int slot, unsigned seed = 100) {
    ChallengeStageDay day;
    day.slot = slot;
    day.seed = seed;
    return std::unique_ptr<StageChallenge>(StageChallenge::create(day));
  }
  static std::string order(StageChallenge& stage) {
    std::string out;
    for (const TerrainBlock& b : stage.getBlockSequence()) out += (out.empty() ? "" : ",") + b.name;
    return out;
  }
  // "-" for a free stretch, else the block's name.
  static std::string layout(Stage& stage, int from, int to) {
    // Example: "- a - b" means that sections 0 and 2 are free and that 1 and 3 hold blocks a and
    // b.
    std::string out;
    for (int n = from; n <= to; ++n) {
      if (!out.empty()) out += " ";
      out += stage.isBlockSection(n) ? stage.getSectionBlockName(n) : "-";
    }
    return out;
  }
};

TEST_F(StageChallengeTest, EachSlotWrapsItsStageLook) {
  const struct {
    int slot, innerId;
    bool blockBuilt;
  } cases[] = {{0, 19, true}, {1, 8, true}, {2, 28, true}, {3, 1, false},
               {4, 29, true}, {5, 15, true}, {6, 23, false}};
  for (const auto& c : cases) {
    const auto stage = make(c.slot);
    ASSERT_NE(stage, nullptr) << c.slot;
    ASSERT_NE(stage->getInnerStage(), nullptr);
    EXPECT_EQ(stage->getInnerStage()->getStageId(), c.innerId) << c.slot;
    // The wrapper answers with its own id 0 while the inner stage keeps its real one; the two must
    // not be mixed up.
    EXPECT_EQ(stage->getStageId(), 0);
    EXPECT_EQ(stage->isBlockBuilt(), c.blockBuilt) << c.slot;
    EXPECT_EQ(stage->getGravity(), -10.0f);
    EXPECT_TRUE(stage->hasChallengeHook());
    EXPECT_FLOAT_EQ(stage->getCollectableDensity(), 0.2f);  // whatever the inner stage's
    EXPECT_STREQ(stage->getBlockFile(), stage->getInnerStage()->getBlockFile());
    // The terrain starts where the seeded hills start (flat on the formula looks).
    EXPECT_EQ(stage->getSectionOrigin().y, stage->getProceduralHeight(0.0f, true, 0));
  }
  // The scenery files the factory would give the formula looks come along.
  EXPECT_GT(make(3)->getBackgroundLayerCount(), 0);
  EXPECT_GT(make(6)->getBackgroundLayerCount(), 0);
  // Slots run from 0 to 6. The values just outside either end are refused with null and not
  // wrapped or clamped.
  for (int slot : {-1, 7, 100}) {
    ChallengeStageDay day;
    day.slot = slot;
    EXPECT_EQ(StageChallenge::create(day), nullptr) << slot;
  }
}

TEST_F(StageChallengeTest, EveryOtherQuestionGoesToTheInnerStageUnchanged) {
  for (const world_test::ForwardedCall& row : world_test::forwardedCalls()) {
    // A fresh pair for each row, so that state set by one forwarded call can't influence the next.
    auto inner = std::make_unique<RecordingStage>();
    RecordingStage* recorder = inner.get();
    // The stage takes ownership of the inner one, so the raw `recorder` pointer is good only as
    // long as `stage` lives.
    std::unique_ptr<StageChallenge> stage(StageChallenge::createAround(ChallengeStageDay{}, std::move(inner)));
    // Setting up the wrapper may already question the inner stage; only calls made from here on
    // count.
    recorder->calls.clear();
    row.call(*stage);
    // Comparing the whole list checks three things at once: the call arrived, its arguments were
    // unchanged, and nothing else was asked.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{row.expected}) << row.expected;
  }
  auto inner = std::make_unique<RecordingStage>();
  RecordingStage* recorder = inner.get();
  std::unique_ptr<StageChallenge> stage(StageChallenge::createAround(ChallengeStageDay{}, std::move(inner)));
  // Answers come back as the inner stage gave them.
  EXPECT_STREQ(stage->getGroundTexture(), "recorded");
  // The recorder answers with unlikely numbers such as 4321 and 1234.5, so a default made up by
  // the wrapper can't pass as a forwarded answer.
  EXPECT_EQ(stage->getGameMode(), 4321);
  EXPECT_EQ(stage->getCameraZoom(0.5f), 1234.5f);
  EXPECT_EQ(stage->getBlockScale().x, 7.0f);
  EXPECT_TRUE(stage->isWideZoom());
  recorder->calls.clear();
  // Friction is the inner stage's at x = 0.
  EXPECT_EQ(stage->getGroundFriction(17), 1234.5f);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"getGroundFriction(0)"});
}

// The reverse of the test above: a run of questions the wrapper must settle itself, followed by a
// look at the recorder, which must have heard none of them. A new layout question belongs in this
// run.
TEST_F(StageChallengeTest, LayoutQuestionsAndStageDefaultsNeverReachTheInnerStage) {
  load({{"A"}, {"B"}});
  auto inner = std::make_unique<RecordingStage>();
  RecordingStage* recorder = inner.get();
  ChallengeStageDay day;
  day.slot = 1;
  day.coinDensity = 0.35f;
  std::unique_ptr<StageChallenge> stage(StageChallenge::createAround(day, std::move(inner)));
  recorder->calls.clear();
  stage->setSeed(9);
  EXPECT_EQ(stage->getStageId(), 0);
  EXPECT_FLOAT_EQ(stage->getCollectableDensity(), 0.35f);
  EXPECT_FLOAT_EQ(stage->getBridgeGap(0.0f), 140.0f);  // (sin 0 + 2) x 70
  stage->getHeight(12.0f);
  stage->isBlockSection(4);
  stage->getSectionBlockName(4);
  stage->getSectionKind(4);
  stage->hasSectionCeiling(5);
  stage->getSectionLength(5);
  stage->getSectionGap(5);
  stage->getSectionStartX(6);
  stage->getSectionIndexAt(250.0f);
  stage->moveSectionOrigin(cocos2d::CCPoint(1, 1));
  EXPECT_EQ(stage->getGravity(), -10.0f);
  EXPECT_EQ(stage->getCollectableLookahead(), 40.0f);
  EXPECT_EQ(stage->spareFloatA(), 70.0f);
  EXPECT_EQ(stage->getBlockSurfaceTextureScaleFor(2), 0.5f);
  EXPECT_EQ(stage->getBlockSurfaceHeightOffsetFor(2), -0.19f);
  EXPECT_EQ(stage->getSectionVariant(4), 0);
  // front() is evaluated only if the check fails, that is when the list has an entry; gtest skips
  // the message otherwise.
  EXPECT_TRUE(recorder->calls.empty()) << recorder->calls.front();
  // The surface of a kind falls back to the one surface, which is the inner stage's.
  EXPECT_STREQ(stage->getSurfaceTextureVariant(3), "recorded");
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"getSurfaceTexture()"});
  // The seeded hills of a block-built look depend on it being one.
  recorder->calls.clear();
  // The inner stage is asked what kind of look it is, but not for its own hills.
  stage->getProceduralHeight(5.0f, true, 2);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"isBlockBuilt()"});
}

// "jumper12" is dropped only as a whole name, so "jumper12b" stays. "entry" and "exit" count
// anywhere in the name, which is why "exitless" goes as well.
TEST_F(StageChallengeTest, TheSequenceLeavesOutJumper12EntriesAndExits) {
  load({{"hill"}, {"jumper12"}, {"jumper12b"}, {"hall_exit"}, {"entry_gate"}, {"ramp"}, {"exitless"}, {"gap"}});
  const auto stage = make(1);
  std::vector<std::string> names;
  for (const TerrainBlock& b : stage->getBlockSequence()) names.push_back(b.name);
  // Sorted because the sequence arrives shuffled and only its members matter here.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"gap", "hill", "jumper12b", "ramp"}));
}

// Slots 1 and 4 share a seed and must agree, so the look has no say in the order. The last check
// makes sure that the blocks were shuffled at all and not just kept in file order.
TEST_F(StageChallengeTest, TheSameDayGivesTheSameOrderAndAnotherSeedAnother) {
  load({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}});
  const auto first = make(1, 100);
  const auto second = make(4, 100);
  const auto other = make(1, 101);
  EXPECT_EQ(order(*first), order(*second));
  EXPECT_NE(order(*first), order(*other));
  EXPECT_NE(order(*first), "a,b,c,d,e,f,g,h");
}

TEST_F(StageChallengeTest, TheShuffleMatchesTheReferenceTable) {
  // The order of this list is part of the reference, because the shuffle starts from file order.
  // Three of the twelve are filtered out first (jumper12, loop_exit and entry_hall), leaving nine
  // to shuffle.
  const std::vector<std::string> names = {"hill1", "jumper12", "ramp_a", "tunnel2", "loop_exit", "bridge",
                                          "jumper12b", "pit3", "entry_hall", "steps", "gap9", "tower"};
  std::vector<BlockSpec> specs;
  for (const std::string& n : names) specs.push_back({n});
  load(specs);
  const std::vector<std::string> rows = referenceLines("shuffle");
  ASSERT_GE(rows.size(), 5u);
  for (const std::string& row : rows) {
    std::istringstream words(row);
    unsigned seed = 0;
    std::string expected;
    // The expected order is joined with commas and has no spaces, so one >> reads all of it.
    words >> seed >> expected;
    EXPECT_EQ(order(*make(2, seed)), expected) << "seed " << seed;
  }
}

TEST_F(StageChallengeTest, SectionsMapToBlocksInPairs) {
  load({{"A", 40, 0, 1}, {"B", 40, 0, 2}, {"C", 40, 0, 3}});
  const auto stage = make(1, 0);
  const std::vector<TerrainBlock>& seq = stage->getBlockSequence();
  ASSERT_EQ(seq.size(), 3u);
  // Two sections share a block: 1 and 2 the first, 3 and 4 the second, 5 and 6 the third, and 7
  // begins again. The rows fit (n - 1) / 2 with C++ rounding towards zero, wrapped at three
  // blocks: 0 gives 0, while -3 gives -2, which wraps to 1.
  const struct {
    int section;
    std::size_t index;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 0}, {-1, 2}, {-3, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(stage->getSectionBlockName(c.section), seq[c.index].name) << c.section;
    EXPECT_EQ(stage->getSectionKind(c.section), seq[c.index].type) << c.section;
  }
  // Names taken from slot 1 serve for all the looks below, since the order depends on the seed
  // alone.
  const std::string a = seq[0].name, b = seq[1].name, c = seq[2].name;
  // Factory and nuclear looks: section 1, then even sections from 4; the others even sections from 2.
  EXPECT_EQ(layout(*make(0, 0), 0, 8), "- " + a + " - - " + b + " - " + c + " - " + a);
  EXPECT_EQ(layout(*make(2, 0), 0, 8), "- " + a + " - - " + b + " - " + c + " - " + a);
  for (int slot : {1, 3, 4, 5, 6})
    EXPECT_EQ(layout(*make(slot, 0), 0, 8), "- - " + a + " - " + b + " - " + c + " - " + a) << slot;
}

TEST_F(StageChallengeTest, SectionLengthsBySlot) {
  // One block, open to the sky (type 4): 40 long, growing 0.5 a section.
  load({{"open", 40, 0.5f, 4}});
  const struct {
    // The first entry belongs to section -1, so section n is found at n + 1. Block sections grow
    // with their number: section 4 is 40 + 4 x 0.5 = 42 long. The other entries are free
    // stretches, which have fixed lengths in slots 0, 2 and 4 but get longer with distance in the
    // rest.
    int slot;
    std::vector<float> lengths;  // sections -1 .. 8
  } open[] = {
      {0, {50, 70, 40.5f, 6, 6, 42, 6, 43, 6, 44}},
      {2, {50, 70, 40.5f, 10, 10, 42, 10, 43, 10, 44}},
      {4, {50, 60, 20, 41, 30, 42, 30, 43, 30, 44}},
      {1, {50, 60, 20, 41, 25, 42, 35, 43, 40, 44}},
      {3, {50, 60, 20, 41, 25, 42, 35, 43, 40, 44}},
      {5, {50, 60, 20, 41, 25, 42, 35, 43, 40, 44}},
      {6, {50, 60, 20, 41, 25, 42, 35, 43, 40, 44}},
  };
  for (const auto& c : open) {
    const auto stage = make(c.slot);
    for (int n = -1; n <= 8; ++n)
      EXPECT_FLOAT_EQ(stage->getSectionLength(n), c.lengths[n + 1]) << "slot " << c.slot << " section " << n;
    // The gap at a section is the length of the one before it: 41 in slot 1, where section 2 is a
    // block, and 6 in slot 0, where it is a free stretch.
    EXPECT_FLOAT_EQ(stage->getSectionGap(3), stage->getSectionLength(2));
  }
  const auto far = make(1);
  // Further out the free stretches go on growing, from 40 at section 7 and still 40 at 15 to 70 at
  // 17.
  EXPECT_FLOAT_EQ(far->getSectionLength(15), 40.0f);
  EXPECT_FLOAT_EQ(far->getSectionLength(17), 70.0f);
  EXPECT_FALSE(far->hasSectionCeiling(3));
  EXPECT_TRUE(far->hasSectionCeiling(1) == false);
}

// Type 0 is a closed block. The free stretch after it is 10 long and has a ceiling, where the open
// type 4 above gave 25 and no ceiling at the same section.
TEST_F(StageChallengeTest, AClosedBlockMakesShortCoveredStretches) {
  load({{"hall", 30, 0, 0}});
  const auto stage = make(1);
  EXPECT_FLOAT_EQ(stage->getSectionLength(3), 10.0f);
  EXPECT_TRUE(stage->hasSectionCeiling(3));
  EXPECT_FALSE(stage->opensAfterBlock(3));
  EXPECT_TRUE(stage->opensAfterBlock(1));  // the lead-in is always open
  // The factory look opens only after a block named as an exit, and exits
  // are never in the sequence: its stretches after blocks stay covered.
  EXPECT_TRUE(make(0)->hasSectionCeiling(2));
  // A block missing from the provider counts 100 long.
  const auto early = make(1);
  // Fixes the sequence while "hall" is still loaded. The provider is then given other blocks, so
  // the stage keeps a name that can no longer be looked up; it has to fall back to 100 and treat
  // the block as closed.
  early->getBlockSequence();
  TerrainBlockProvider::getInstance()->loadText(blockFile({{"other"}}), "other-blocks");
  EXPECT_FLOAT_EQ(early->getSectionLength(2), 100.0f);
  EXPECT_FALSE(early->opensAfterBlock(3));
}

// All three names are filtered out, which leaves an empty sequence although blocks are loaded.
// Wrapping an index at a size of zero would be undefined, so this case needs its own answer. The
// name must be an empty string, as a null pointer would not compare equal to "".
TEST_F(StageChallengeTest, WithoutBlocksEverySectionIsAnOpenFreeStretch) {
  load({{"jumper12"}, {"only_exit"}, {"entry"}});
  const auto stage = make(1);
  for (int n = -2; n < 12; ++n) {
    EXPECT_FALSE(stage->isBlockSection(n)) << n;
    EXPECT_STREQ(stage->getSectionBlockName(n), "") << n;
    EXPECT_EQ(stage->getSectionKind(n), 0) << n;
    EXPECT_FALSE(stage->hasSectionCeiling(n)) << n;
  }
  EXPECT_FLOAT_EQ(stage->getSectionLength(3), 25.0f);
  // Now there are no loaded blocks at all. Slot 0 would normally have a block at section 1, and
  // its free stretch is 200 long here instead of the usual 6.
  TerrainBlockProvider::destroyInstance();
  const auto none = make(0);
  EXPECT_FALSE(none->isBlockSection(1));
  EXPECT_FLOAT_EQ(none->getSectionLength(2), 200.0f);
}

TEST_F(StageChallengeTest, TheGroundOfEverySlotMatchesTheReferenceValues) {
  const std::vector<std::string> rows = referenceLines("ground");
  // 7 slots, 2 seeds and 11 positions, 154 rows in all. The exact count also keeps an empty or
  // cut-off table from passing unnoticed.
  ASSERT_EQ(rows.size(), 7u * 2u * 11u);
  for (const std::string& row : rows) {
    std::istringstream words(row);
    int slot = 0;
    unsigned seed = 0, xBits = 0, expectedBits = 0;
    // std::hex stays in force once set, so the slot and the seed are read as decimal and both bit
    // patterns after it as hexadecimal.
    words >> slot >> seed >> std::hex >> xBits >> expectedBits;
    const auto stage = make(slot, seed);
    stage->setSeed(seed);  // as the world set-up does with the day's seed
    const float x = fromBits(xBits);
    const float h = stage->getHeight(x);
    unsigned got = 0;
    // Compared as bits and not with a tolerance: the same seed has to give exactly the same
    // ground, down to the last digit of the float.
    std::memcpy(&got, &h, sizeof got);
    EXPECT_EQ(got, expectedBits) << "slot " << slot << " seed " << seed << " x " << x << ": " << h << " vs "
                                 << fromBits(expectedBits);
  }
}

TEST_F(StageChallengeTest, BlockBuiltLooksUseTheCommonHillsOnlyWhereAsked) {
  for (int slot : {0, 1, 2, 4, 5}) {
    const auto stage = make(slot);
    // The common hills are read 10 further along, x = 30 giving hills(40), and only if the flag is
    // set; otherwise the answer is flat 0. The formula looks, slots 3 and 6, stay at 0 even with
    // the flag.
    EXPECT_EQ(stage->getProceduralHeight(30.0f, true, 3), StageChallenge::hills(40.0f)) << slot;
    EXPECT_EQ(stage->getProceduralHeight(30.0f, false, 3), 0.0f) << slot;
  }
  for (int slot : {3, 6}) EXPECT_EQ(make(slot)->getProceduralHeight(30.0f, true, 3), 0.0f) << slot;
}

// Heights are asked for again and again, so they must not draw from the shared random sequence; if
// they did, the number of queries would change whatever else uses it.
TEST_F(StageChallengeTest, GroundQueriesLeaveTheSharedSequenceAlone) {
  for (int slot = 0; slot < 7; ++slot) {
    const auto stage = make(slot, 845);
    stage->setSeed(845);
    const float before = stage->getHeight(321.0f);
    gameSrand(4242);
    // A private copy of the sequence, seeded alike. After 50 height queries the shared one must
    // still deliver its first number; a single draw taken by getHeight would put the two out of
    // step.
    GameRandom expected(4242);
    for (int i = 0; i < 50; ++i) stage->getHeight(static_cast<float>(i) * 7.5f);
    EXPECT_EQ(gameRand(), expected.next()) << slot;
    EXPECT_EQ(stage->getHeight(321.0f), before) << slot;  // and the ground never moves
  }
}

}  // namespace
