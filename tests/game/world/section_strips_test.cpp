// The ground strips of a track section, worked by hand on a stage whose
// hills are a straight slope: point spacing and counts, joining the
// previous section's cap, the open section's shift, ceiling records, block
// pieces with blended ends and offsets, texture coordinates and edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plain_stage.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/SectionStrips.h"

namespace {

// Hills h(x) = slope x (0 when ceilingOff is false); its own section origin.
class SlopeStage : public PlainStage {
 public:
  int getStageId() override { return 8; }
  float getProceduralHeight(float x, bool ceilingOff, int) override { return ceilingOff ? slope * x : 0.0f; }
  bool hasOneSidedGround() override { return oneSided; }
  bool blendsBlockEnds() override { return blends; }
  // The index is ignored, so with blockAfter set every section the builder asks about counts as a
  // block, the next one included.
  bool isBlockSection(int) override { return blockAfter; }

  // Expected heights below are worked from 0.5 unless the test sets another slope before it
  // builds.
  float slope = 0.5f;
  bool oneSided = true;
  bool blends = false;
  bool blockAfter = false;
};

// The fields stand in the order of the floats in a strip, because vertexOf() fills them by
// position.
struct Vertex {
  float x, y, z, u, v;
};

// Vertices lie kStripVertexFloats apart, and only the first five floats of each are read. A fill
// strip holds two vertices per point, so point k has its top at index 2k and its lower one at 2k +
// 1. The index is not checked against the strip's size.
Vertex vertexOf(const std::vector<float>& strip, int i) {
  const float* f = strip.data() + static_cast<std::size_t>(i) * kStripVertexFloats;
  return {f[0], f[1], f[2], f[3], f[4]};
}

// Fills in the segment count and the surface flags before calling allocate(), which makes the
// record ready for the builder. A record of n segments has n + 1 points and two fill vertices for
// each, so 240 segments give 482. The piece is passed by address and has to outlive the record.
SectionRecord record(int segments, bool ceiling = false, const TerrainBlockPiece* piece = nullptr,
                     bool surfaces = false) {
  SectionRecord r;
  r.segments = segments;
  r.ceiling = ceiling;
  r.piece = piece;
  r.hasGroundSurface = surfaces;
  r.hasCeilingSurface = surfaces;
  r.allocate();
  return r;
}

// Sets the points only; flags and offsets keep their defaults until a test changes them. Points
// are measured from the section's start, so x = 4 in a section starting at 100 lies at 104 before
// any offset.
TerrainBlockPiece piece(std::vector<cocos2d::CCPoint> points) {
  TerrainBlockPiece p;
  p.points = std::move(points);
  return p;
}

// GoogleTest makes a new fixture for each test, so stage and result start fresh. A test that
// builds more than once puts a new StripResult in place before the next build, so that its counts
// and caps come from one build alone.
class StripsTest : public ::testing::Test {
 protected:
  // Gives a section on the hills with round numbers: at a fill scale of 0.1, 10 units of length
  // make 1 in u. fallbackIndex is worked out here, so a test that changes s.index later leaves it
  // as it was.
  StripSection procedural(float startX, int index = 3) {
    StripSection s;
    s.stage = &stage;
    s.index = index;
    s.fallbackIndex = index + 1;
    s.start = cocos2d::CCPoint(startX, 0.0f);
    s.ceilingOff = true;
    s.fillUScale = 0.1f;
    s.fillV = 1.0f;
    s.surfaceOffset = -0.5f;
    s.surfaceWidth = 1.0f;
    return s;
  }
  // Clearing ceilingOff makes SlopeStage's hills 0, so heights come from the pieces' own points
  // unless a test sets it again.
  StripSection block(float startX) {
    StripSection s = procedural(startX, 2);
    s.blockBuilt = true;
    s.ceilingOff = false;
    return s;
  }
  SlopeStage stage;
  StripResult result;
};

TEST_F(StripsTest, AProceduralSectionIsAPointEveryQuarterUnitOnTheHills) {
  stage.moveSectionOrigin(cocos2d::CCPoint(10.0f, 2.0f));
  StripSection s = procedural(20.0f);
  // With custom shading both vertices of a point lie on the line itself and differ in z. Without
  // it they are moved apart along the normal, as the joining test shows.
  s.customShading = true;
  std::vector<SectionRecord> records{record(240)};  // a section 60 long
  buildSectionStrips(s, records, result);
  ASSERT_EQ(records[0].vertexCount(), 482);
  for (int k : {0, 1, 120, 240}) {
    const float x = 20.0f + 0.25f * static_cast<float>(k);
    const Vertex top = vertexOf(records[0].fill, 2 * k);
    const Vertex low = vertexOf(records[0].fill, 2 * k + 1);
    EXPECT_FLOAT_EQ(top.x, x) << k;
    EXPECT_FLOAT_EQ(top.y, 0.5f * (x - 10.0f) + 2.0f) << k;  // hills from the origin, raised by its y
    EXPECT_EQ(top.z, 1.0f);
    EXPECT_EQ(low.z, 0.0f);  // the one the shader stretches down
    EXPECT_FLOAT_EQ(low.y, top.y);
    EXPECT_FLOAT_EQ(top.v, top.y);
  }
  // The start is 0.5 x (20 - 10) + 2 = 7. The end lies at 20 + 240 x 0.25 = 80, which gives 0.5 x
  // (80 - 10) + 2 = 37.
  EXPECT_FLOAT_EQ(result.startHeight, 7.0f);
  EXPECT_FLOAT_EQ(result.endHeight, 37.0f);
  ASSERT_TRUE(result.groundCap.valid);
  EXPECT_FLOAT_EQ(result.groundCap.position.x, 80.0f);
}

TEST_F(StripsTest, EdgeCountsWithAndWithoutOneSidedGround) {
  for (bool oneSided : {true, false}) {
    stage.oneSided = oneSided;
    result = StripResult();
    std::vector<SectionRecord> records{record(40)};
    buildSectionStrips(procedural(0.0f), records, result);
    // Each of the 40 segments gives one top edge. Two-sided ground adds 40 along the bottom and a
    // wall at each end, 82 in all.
    EXPECT_EQ(result.edges.size(), oneSided ? 40u : 82u);  // the top line; or walls, top and bottom
    for (const PendingEdge& edge : result.edges) EXPECT_FALSE(edge.noCoins || edge.loop);
  }
}

TEST_F(StripsTest, JoiningThePreviousCapTakesItsPointNormalAndTextureCoordinates) {
  StripSection s = procedural(30.0f);
  s.hasPrevious = true;
  // The cap disagrees with the section on purpose of the check: its height is 7 where h(30) is 15,
  // and its normal is not that of the slope. The values below can therefore only come from the
  // cap.
  s.previousGroundCap = {cocos2d::CCPoint(30.0f, 7.0f), cocos2d::CCPoint(0.6f, 0.8f), 0.5f, 2.3f, 4.9f, true};
  std::vector<SectionRecord> records{record(8, false, nullptr, true)};
  buildSectionStrips(s, records, result);
  const Vertex first = vertexOf(records[0].fill, 0);
  EXPECT_FLOAT_EQ(first.x, 30.6f);  // T = cap point + cap normal
  EXPECT_FLOAT_EQ(first.y, 7.8f);
  EXPECT_NEAR(first.u, 0.8f, 1e-5f);  // fraction of 2.3 + 0.5
  EXPECT_NEAR(vertexOf(records[0].groundSurface, 0).u, 0.4f, 1e-5f);  // fraction of 4.9 + 0.5
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 1).y, 6.2f);  // B = cap point - normal

  // Without a valid cap the first point is the section's own.
  result = StripResult();
  // hasPrevious stays true, so this flag alone decides whether the cap is used.
  s.previousGroundCap.valid = false;
  std::vector<SectionRecord> alone{record(8)};
  // The root below is taken of 1 + 0.125 x 0.125 = 1.015625, which puts the first top vertex at
  // about 15.992.
  buildSectionStrips(s, alone, result);
  // (30, h(30) = 15), raised by the unit normal of a slope of 0.125 over a run of 1.
  EXPECT_NEAR(vertexOf(alone[0].fill, 0).y, 15.0f + 1.0f / std::sqrt(1.015625f), 1e-5f);
}

TEST_F(StripsTest, AnOpenSectionIsShiftedOntoThePreviousEndAndKeepsItsRise) {
  StripSection s = procedural(10.0f);
  s.mode = 2;
  s.customShading = true;
  s.hasPrevious = true;
  s.previousGroundCap.valid = true;
  s.previousGroundCap.position = cocos2d::CCPoint(10.0f, -4.0f);
  std::vector<SectionRecord> records{record(40)};
  buildSectionStrips(s, records, result);
  // The shift is the amount taken off every height: 5 - (-4) = 9.
  EXPECT_FLOAT_EQ(result.shift, 5.0f - -4.0f);  // h(10) = 5 lowered to -4
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 0).y, -4.0f);
  EXPECT_FLOAT_EQ(result.startHeight, -4.0f);
  EXPECT_FLOAT_EQ(result.endHeight - result.startHeight, 5.0f);  // rise over 10 units at slope 0.5
  // Vertex 80 is the top of point 40, the last one, at x = 20: h(20) = 10, less the shift of 9, is
  // 1.
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 80).y, 1.0f);
}

TEST_F(StripsTest, ACeilingRecordLiesTenAboveAndItsEdgesCarryNoCoins) {
  StripSection s = procedural(0.0f);
  s.mode = 1;
  s.customShading = true;
  std::vector<SectionRecord> records{record(12), record(12, true)};
  buildSectionStrips(s, records, result);
  for (int k = 0; k <= 12; ++k)
    EXPECT_FLOAT_EQ(vertexOf(records[1].fill, 2 * k).y, vertexOf(records[0].fill, 2 * k).y + 10.0f) << k;
  // Two records of 12 segments on one-sided ground give 12 edges each. They are stored in record
  // order, so index 12 is the first ceiling edge.
  ASSERT_EQ(result.edges.size(), 24u);
  for (std::size_t i = 0; i < result.edges.size(); ++i) EXPECT_EQ(result.edges[i].noCoins, i >= 12) << i;
  EXPECT_TRUE(result.ceilingCap.valid);
  EXPECT_FLOAT_EQ(result.ceilingCap.position.y, result.groundCap.position.y + 10.0f);
}

TEST_F(StripsTest, ALeadInIsFlatAtTheHeightOfItsEndOrAtItsStartBeforeABlock) {
  for (bool blockNext : {false, true}) {
    stage.blockAfter = blockNext;
    // Index -1 makes this a lead-in; the same builder call with index 3 follows the slope instead.
    StripSection s = procedural(4.0f, -1);
    s.start.y = 1.5f;
    result = StripResult();
    std::vector<SectionRecord> records{record(200)};
    buildSectionStrips(s, records, result);
    // The 200 segments are 50 units long, so the lead-in ends at x = 54 and takes h(54) = 27.
    // Before a block it keeps the start's 1.5.
    const float flat = blockNext ? 1.5f : 0.5f * (4.0f + 50.0f);
    EXPECT_FLOAT_EQ(result.flatHeight, flat);
    for (int k : {0, 100, 200}) EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 2 * k).y, flat + 1.0f) << k;  // + n
  }
}

TEST_F(StripsTest, BlendedEntryAndExitPiecesMeetTheHillsAndTheBlockHeight) {
  stage.blends = true;
  stage.slope = 1.0f;
  TerrainBlockPiece entry = piece({{0, 3}, {5, 3}, {10, 3}});
  entry.entry = true;
  TerrainBlockPiece exit = piece({{10, 3}, {15, 3}, {20, 3}});
  exit.exit = true;
  StripSection s = block(6.0f);
  s.index = 0;
  s.ceilingOff = true;  // so the hills answer at the start
  s.customShading = true;
  s.blockHeight = 2.0f;
  // The entry's last point and the exit's first both have x = 10 and height 3, so the blends leave
  // no step between the two records.
  std::vector<SectionRecord> records{record(2, false, &entry), record(2, false, &exit)};
  buildSectionStrips(s, records, result);
  // h0 = hills at the start x, 6; the pieces lie at 3.
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 0).y, 6.0f);
  // The middle point is halfway through the blend from the hills' 6 to the piece's 3: (6 + 3) / 2
  // = 4.5.
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 2).y, 4.5f);
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 4).y, 3.0f);
  EXPECT_FLOAT_EQ(vertexOf(records[1].fill, 0).y, 3.0f);
  EXPECT_FLOAT_EQ(vertexOf(records[1].fill, 4).y, 8.0f);  // h0 + block height
}

TEST_F(StripsTest, PiecesMoveWithTheIndexAndTheirOffsets) {
  TerrainBlockPiece p = piece({{0, 0}, {4, 0}, {8, 0}});
  p.exit = true;
  p.dx = 0.5f;
  p.enddx = 1.0f;
  p.startoffset = cocos2d::CCPoint(0, 1);
  p.endoffset = cocos2d::CCPoint(0, -1);
  StripSection s = block(100.0f);
  s.index = 2;
  s.customShading = true;
  std::vector<SectionRecord> records{record(2, false, &p)};
  buildSectionStrips(s, records, result);
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 0).x, 101.0f);  // 100 + 0 + 2 x 0.5
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 0).y, 1.0f);    // start offset
  // Both shifts add up on the last point: 100 + 8 + 2 x 0.5 + 2 x 1 = 111.
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 4).x, 111.0f);  // + 2 x enddx on the last point
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 4).y, -1.0f);   // end offset
  // The cap is taken before the offsets.
  EXPECT_FLOAT_EQ(result.groundCap.position.y, 0.0f);
}

TEST_F(StripsTest, InModeThreeAnExitWithAnEndOffsetCapsAtItsSecondToLastPoint) {
  for (float endOffset : {0.0f, 2.0f}) {
    // Each point has its own x, so the cap's x tells which one was taken: 8 for the last, 4 for
    // the one before it. The end offset changes y only and cannot blur this.
    TerrainBlockPiece p = piece({{0, 0}, {4, 1}, {8, 2}});
    p.exit = true;
    p.endoffset = cocos2d::CCPoint(0, endOffset);
    StripSection s = block(0.0f);
    s.mode = 3;
    s.customShading = true;
    result = StripResult();
    std::vector<SectionRecord> records{record(2, false, &p)};
    buildSectionStrips(s, records, result);
    ASSERT_TRUE(result.groundCap.valid);
    EXPECT_FLOAT_EQ(result.groundCap.position.x, endOffset == 0.0f ? 8.0f : 4.0f);
  }
}

TEST_F(StripsTest, InModeThreeAfterAnOpenSectionTheSecondPointTakesTheRememberedStart) {
  for (int previousMode : {2, 3}) {
    TerrainBlockPiece p = piece({{0, 0}, {4, 0}, {8, 0}});
    // Only the run with previous mode 2 applies this offset. There the first point moves from (0,
    // 0) to (0, 3), and the second drops its own x of 4 for the first one's old place.
    p.startoffset = cocos2d::CCPoint(0, 3);
    StripSection s = block(0.0f);
    s.mode = 3;
    s.customShading = true;
    s.hasPrevious = true;
    s.previousMode = previousMode;
    result = StripResult();
    std::vector<SectionRecord> records{record(2, false, &p)};
    buildSectionStrips(s, records, result);
    const Vertex first = vertexOf(records[0].fill, 0);
    const Vertex second = vertexOf(records[0].fill, 2);
    if (previousMode == 2) {
      EXPECT_FLOAT_EQ(first.y, 3.0f);   // moved by the start offset
      EXPECT_FLOAT_EQ(second.x, 0.0f);  // where the first point was
    } else {
      EXPECT_FLOAT_EQ(first.y, 0.0f);   // nothing remembered: both stay
      EXPECT_FLOAT_EQ(second.x, 4.0f);
    }
  }
}

TEST_F(StripsTest, TextureCoordinatesStartOverPerRecordAndContinueAcrossJoints) {
  TerrainBlockPiece a = piece({{0, 0}, {10, 0}});
  TerrainBlockPiece b = piece({{10, 0}, {20, 0}});
  // This piece starts at 30 while b ends at 20, so the two do not touch.
  TerrainBlockPiece c = piece({{30, 0}, {40, 0}});
  StripSection s = block(0.0f);
  s.customShading = true;
  std::vector<SectionRecord> records{record(1, false, &a), record(1, false, &b), record(1, false, &c)};
  buildSectionStrips(s, records, result);
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 0).u, 0.0f);  // from (0, 0)
  EXPECT_FLOAT_EQ(vertexOf(records[0].fill, 2).u, 1.0f);  // 10 units x 0.1
  EXPECT_FLOAT_EQ(vertexOf(records[1].fill, 0).u, 1.0f);  // the joint at x = 10 carries on
  EXPECT_FLOAT_EQ(vertexOf(records[1].fill, 2).u, 2.0f);
  // The gap from 20 to 30 counts as length: 10 units x 0.1 = 1.
  EXPECT_FLOAT_EQ(vertexOf(records[2].fill, 0).u, 1.0f);  // no joint: from the last band point, 10 back
  // All three records leave an entry, though only a and b meet.
  ASSERT_EQ(result.joints.size(), 3u);
}

TEST_F(StripsTest, BlockEdgesCarryTheirPiecesCoinsAndLoopFlags) {
  TerrainBlockPiece loop = piece({{0, 0}, {2, 1}, {4, 0}});
  loop.coins = false;
  loop.hasLoopCentre = true;
  loop.loopCenter = cocos2d::CCPoint(2, 5);
  TerrainBlockPiece tiny = piece({{10, 0}, {10.001f, 0}});  // shorter than Box2D can hold
  StripSection s = block(0.0f);
  s.customShading = true;
  std::vector<SectionRecord> records{record(2, false, &loop), record(1, false, &tiny)};
  buildSectionStrips(s, records, result);
  // Both edges belong to the two segments of the loop piece; the tiny piece's single segment,
  // 0.001 long, gives none.
  ASSERT_EQ(result.edges.size(), 2u);
  for (const PendingEdge& edge : result.edges) {
    EXPECT_TRUE(edge.noCoins);
    EXPECT_TRUE(edge.loop);
    // The edge keeps the address of the piece's own centre, not a copy, so the piece has to
    // outlive the pending edges.
    EXPECT_EQ(edge.loopCentre, &loop.loopCenter);
  }
}

}  // namespace
