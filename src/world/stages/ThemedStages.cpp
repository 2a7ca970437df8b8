/*
 * Computes ground heights, floor heights, object spacing and building rows for six stages from
 * closed formulas of position or index. Nothing is cached, so asking twice for the same x or index
 * gives the same answer, and stretches can be asked for in any order. The ground functions add up
 * waves whose strength mostly grows with x up to a clamp, which makes a stage start gently and get
 * rougher. The two building stages derive size, height, sprite and gap from the index alone, and
 * their gap calls their size function, so a change to one shifts the whole row. Constructors only
 * fill the inherited gravity and levelValues.
 */
#include "world/stages/ThemedStages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/DisplayFacts.h"
#include "world/StageMath.h"

using stagemath::clamp;
using stagemath::clamp01;
using stagemath::fcos;
using stagemath::flatWeight;
using stagemath::fsin;

namespace {
// The product of two floats fits a double exactly, so the one rounding is the final conversion
// back to float.
float squareInDouble(float v) {
  const double d = static_cast<double>(v);
  return static_cast<float>(d * d);
}

bool isLowResolution() { return displayFacts().resolutionTier == 0; }

// Callers pass the remainder of an index. A negative index would give a negative remainder, which
// matches none of the sets used here.
bool oneOf(int value, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}
}  // namespace

// ---- Rollercoaster ----

float StageRollercoaster::getHeight(float x) {
  // Stays 0 up to x = 1000, so the third wave below starts from nothing there, without a step.
  // After that its swing is a tenth of the distance past 1000 and has no upper limit.
  const float c = std::max(x - 1000.0f, 0.0f);
  // The first wave drops the negative half of its sine before squaring, which leaves flat
  // stretches between its hills; the second squares both halves and so has no such pauses. Their
  // strengths reach 30 at x = 750 and x = 375. Everything rides on a steady climb of one in ten.
  return clamp(0.04f * x, 0.0f, 30.0f) * squareInDouble(clamp01(fsin(0.08f * x))) +
         clamp(0.08f * x, 0.0f, 30.0f) * squareInDouble(fsin(0.03f * x)) +
         0.1f * c * fsin(0.01f * c) + x / 10.0f;
}

// The sine is lifted by 2, so the gap swings between 70 and 210 and cannot reach zero. Index 0
// gives 140.
float StageRollercoaster::getLoopGap(float index) {
  return 70.0f * (fsin(index / 7.76214f) + 2.0f);
}

// ---- Night ----

float StageNight::getHeight(float x) {
  // The shift by 3 makes x = -3 the point where a, b and the height are all zero. At or before
  // that point the relief factor is clamped to 0 and only the climb is left.
  const float u = x + 3.0f;
  const float a = static_cast<float>(static_cast<double>(u) * 2.5);
  const float b = 6.7f * u;
  const float p = 3.14159f;
  // Waves join one after another: the clamp01 factors are full at u = 120, 240, 480, 560 and 800,
  // since a is 2.5 times u. The last three start at u = 2000, 1500 and 4000 and grow past 1, to 2,
  // 4 and 4, so late ground is much rougher than early ground.
  const float s = fcos(4.0f * (b / 60.0f + p)) + 2.6f * fcos(b / 53.0f + p) +
                  2.2f * clamp01(a / 300.0f) * fcos(0.5f * (b / 37.0f + p)) +
                  2.8f * clamp01(a / 600.0f) * fcos((b / 98.0f + p) / 3.0f) +
                  2.6f * clamp01(a / 1200.0f) * fcos((b / 87.0f + p) / 7.0f) +
                  2.35f * clamp01(a / 1400.0f) * fcos(0.25f * (b / 56.0f + p)) +
                  3.25f * clamp01(a / 2000.0f) * fsin(0.25f * (b / 27.0f + p)) +
                  6.25f * clamp((u - 2000.0f) / 2000.0f, 0.0f, 2.0f) * fsin(0.25f * (b / 110.0f + p)) +
                  4.25f * clamp((u - 1500.0f) / 1500.0f, 0.0f, 4.0f) * fsin(0.25f * (b / 73.0f + p)) +
                  5.25f * clamp((u - 4000.0f) / 1000.0f, 0.0f, 4.0f) * fsin(0.25f * (b / 62.0f + p));
  const float m = flatWeight(a / 225.0f);
  // Equal to s times (1 + 0.5 m): the weight strengthens the waves already there and adds no shape
  // of its own.
  const float v = s + 0.5f * m * s;
  // From the factor 0.4 on, the product and the climb are summed in double.
  const double relief = 0.4 * static_cast<double>(clamp01(a / 500.0f)) *
                        static_cast<double>(clamp(a / 1350.0f, 0.0f, 2.25f) + 1.35f) *
                        static_cast<double>(v);
  return static_cast<float>(relief + static_cast<double>(b / 90.0f));
}

const char* StageNight::getSkyImageTexture() {
  return isLowResolution() ? "lowres-sky-bg-night" : "sky-bg-night";
}

// ---- Christmas ----

float StageChristmas::getHeight(float x) {
  // Both waves are silent at first, as their clamps hold at 0 until x = 1000 and x = 1500. They
  // are at full strength from about 1685 and 2179.
  const float t1 = clamp((x - 1000.0f) * 0.0073f, 0.0f, 5.0f) * fcos(x / 37.0f + 1.13f) +
                   clamp((x - 1500.0f) * 0.0081f, 0.0f, 5.5f) * fcos(fsin(0.023f * x) + x / 43.0f);
  const double wave = static_cast<double>(clamp(0.0051f * x, 0.0f, 3.0f)) *
                      std::cos(std::sin(0.21 * static_cast<double>(x)) +
                               static_cast<double>(x / 29.0f + 0.53f));
  const float t2 = static_cast<float>(static_cast<double>(t1) + wave);
  const float t3 = t2 + clamp(0.0063f * x, 0.0f, 3.5f) * fcos(x / 31.0f + 0.91f);
  // The lower limit of the clamp is 1, not 0, so t3 counts once up to x = 2500, then grows to
  // double weight at x = 3500.
  const float t4 = 1.5f * fcos(fsin(x / 5.0f) + x / 13.0f) + 1.2f * fcos(x / 11.0f) +
                   clamp((x - 1500.0f) / 1000.0f, 1.0f, 2.0f) * t3;
  // The products are formed in double and rounded once. As strengths they are capped at x = 200
  // and x = 500.
  const float r1 = static_cast<float>(0.01 * static_cast<double>(x));
  const float r2 = static_cast<float>(0.005 * static_cast<double>(x));
  const float t5 = t4 + clamp(r1, 0.0f, 2.0f) * fcos(fsin(x / 3.0f) + x / 17.0f) +
                   clamp(r2, 0.0f, 2.5f) * fcos(x / 23.0f);
  // The overall gain runs from 0.4 at the start to 1 at x = 1200. The small fast ripple stands
  // outside it and keeps its 0.2 everywhere.
  return 0.2f * fcos(fsin(0.25f * x) + x) + (clamp(x / 2000.0f, 0.0f, 0.6f) + 0.4f) * t5;
}

const char* StageChristmas::getSkyImageTexture() {
  return isLowResolution() ? "lowres-sky-bg-xmas" : "sky-bg-xmas";
}

float StageChristmas::getTreeGap(float x, int group) {
  (void)group;
  // Adding 1.1 instead of 1 keeps the gap above zero where the cosine is -1: it runs from 0.8 to
  // 16.8.
  return static_cast<float>(8.0 * (static_cast<double>(fcos(x / 20.0f + 1.0f)) + 1.1));
}

// ---- Junkyard ----

StageJunkyard::StageJunkyard() {
  gravity = -10.0f;
  // The values rise strictly from first to last; keep that when editing the table.
  levelValues = {91.5f,  181.5f,  316.5f,  475.5f,  665.0f,  863.8f,  1116.7f, 1342.7f,
                 1593.6f, 1914.2f, 2185.4f, 2496.0f, 2849.8f, 3187.7f, 3564.6f, 3956.6f,
                 4367.9f, 4830.7f, 5333.6f, 5834.0f, 6368.1f, 6921.2f, 7508.2f};
}

float StageJunkyard::getHeight(float x) {
  // Stretches the track by 1.3 and starts it at X = 10, so the limits below are in X, not x.
  const float X = 1.3f * x + 10.0f;
  const float a = 2.0f * fcos(X / 10.0f) +
                  0.2f * clamp01(0.0015f * X) * fcos(fsin(0.25f * X) + X) +
                  2.0f * clamp01(0.00075f * X) * fcos(fsin(0.15f * X) + 0.2f * X) +
                  2.0f * clamp01(0.00275f * X) * fcos(fsin(0.19f * X) + 0.12f * X) +
                  4.0f * clamp01(0.00075f * X) * fsin(fcos(X / 28.14f) + X / 25.0f) - 1.0f;
  // The gain goes from about 0.5 to 2 and is full at X = 3000, which is x = 2300. The -1 inside a
  // is scaled too, so the ground sinks a little as the waves grow.
  return (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f) * a;
}

int StageJunkyard::getCollectableInterval(int n) {
  // The division is done in float and the sum is cut to a whole number: n = 5 gives 6.33, so 6.
  return static_cast<int>(2.0f * static_cast<float>(n) / 3.0f + 3.0f);
}

// ---- Buildings ----

namespace {
// trunc(1000 sin n) mod 3 scaled to 0, 5 or 10 (sign dropped).
int sizeStep(int n) {
  // The remainder keeps the sign of the sine, hence the abs below. For n = 5 the sine gives -958,
  // the remainder is -1 and the step 5; for n = 7 it gives 656, remainder 2, step 10.
  const int t = static_cast<int>(1000.0 * std::sin(static_cast<double>(n)));
  return std::abs(5 * (t % 3));
}

// Building height: a slow sag (or, after building 105, a climb) plus a
// jitter of five sines of the index.
int buildingHeight(int n, const double (&amp)[5]) {
  const double dn = static_cast<double>(n);
  // The two branches nearly meet: at 105 the sag is almost back to zero, because 0.03 * 105 is
  // close to pi, and building 106 starts the climb at 3.6.
  const float base = n > 105 ? static_cast<float>(0.6 * (dn - 100.0))
                             : static_cast<float>(-30.0 * std::fabs(std::sin(0.03 * dn)));
  float s = static_cast<float>(amp[0] * std::sin(3.1 * dn));
  s = static_cast<float>(s + amp[1] * std::sin(4.8 * dn));
  s = static_cast<float>(s + amp[2] * std::sin(2.1 * dn + 2.0));
  s = static_cast<float>(s + amp[3] * std::sin(1.3 * dn + 1.0));
  s = static_cast<float>(s + amp[4] * std::sin(1.1 * dn + 1.0));
  // The jitter is scaled by n / 100, so it is absent at building 0, which is exactly 350 high, and
  // keeps growing along the row.
  return static_cast<int>(base + 350.0f + s * static_cast<float>(n) / 100.0f);
}

constexpr double kRoofTopsJitter[5] = {1.8, 2.0, 2.0, 1.2, 1.6};
constexpr double kConstructionJitter[5] = {1.6, 2.2, 1.8, 1.4, 1.4};

bool isTallConstruction(int n) { return oneOf(n % 13, {2, 3, 5, 7, 8, 10}); }
}  // namespace

StageRoofTops::StageRoofTops() {
  gravity = -10.0f;
  levelValues = {119.75f,  195.75f,  322.75f,  461.75f,  634.75f,  801.75f,  1014.75f, 1225.75f,
                 1464.75f, 1744.75f, 2024.75f, 2309.75f, 2651.75f, 2962.75f, 3334.75f, 3739.75f,
                 4117.75f, 4539.75f, 4981.75f, 5451.75f, 5950.75f, 6511.75f, 7044.75f, 7669.75f,
                 8291.75f, 8930.75f, 9619.75f, 10282.5f, 10956.5f, 11705.0f};
}

int StageRoofTops::getCollectableInterval(int n) {
  return static_cast<int>(2.0f * static_cast<float>(n) / 3.0f + 3.0f);
}

int StageRoofTops::getBuildingSize(int index) {
  // Building 0 is a wide start of 40; the others are 15, 20 or 25.
  return index == 0 ? 40 : 15 + sizeStep(index);
}

int StageRoofTops::getBuildingHeight(int index) { return buildingHeight(index, kRoofTopsJitter); }

const char* StageRoofTops::getBuildingSprite(int index) {
  return oneOf(index % 12, {1, 4, 5, 7, 10, 11}) ? "building-01" : "building-02";
}

int StageRoofTops::getBuildingGap(int index) {
  // The result includes the length of the building before, so a plain step puts this one directly
  // behind it. Index 4 adds a hole: 15 for building 3 plus 5.44 cut to 5 makes 20.
  int gap = getBuildingSize(index - 1);
  if (oneOf(index % 12, {0, 4, 6, 9}))
    gap += static_cast<int>(static_cast<float>(index) / 45.0f * 5.0f + 5.0f);
  return gap;
}

float StageRoofTops::getFloorHeight(float x) {
  float floor = 300.0f + 0.003f * x;
  // Measured from 2000, the extra slope begins at zero and leaves no step. At x = 3000 the floor
  // is 300 + 9 + 15 = 324.
  if (x > 2000.0f) floor += 0.015f * (x - 2000.0f);
  return floor;
}

StageConstruction::StageConstruction() {
  gravity = -10.0f;
  levelValues = {114.75f,  204.75f,  321.75f,  433.75f,  535.75f,  651.0f,   839.75f,
                 988.75f,  1142.75f, 1308.25f, 1530.75f, 1730.75f, 1973.75f, 2223.75f,
                 2505.75f, 2794.75f, 3116.75f, 3392.75f, 3762.75f, 4108.75f, 4462.75f,
                 4817.75f, 5274.75f, 5667.75f, 6121.75f, 6601.75f, 7069.75f, 7560.75f};
}

int StageConstruction::getCollectableInterval(int n) {
  return static_cast<int>(static_cast<float>(n) / 3.0f + 3.0f);
}

int StageConstruction::getBuildingSize(int index) {
  if (index == 0) return 40;
  // v is 10, 15 or 20. For a low building the remainder by 10 is 0 or 5, so the result is 10 only
  // when v is 15.
  const int v = 10 + sizeStep(index);
  // The low buildings are 0 or 10 long: gaps in the row.
  return isTallConstruction(index) ? v : 2 * (v % 10);
}

int StageConstruction::getBuildingHeight(int index) {
  return buildingHeight(index, kConstructionJitter);
}

const char* StageConstruction::getBuildingSprite(int index) {
  return isTallConstruction(index) ? "construction-building2" : "construction-building1";
}

int StageConstruction::getBuildingGap(int index) {
  const int r = index % 17;
  // The hole grows by one for every 11 buildings, from 20 on.
  const float scaled = static_cast<float>(index) / 55.0f * 5.0f + 20.0f;
  const int g = static_cast<int>(scaled);
  int extra = 0;
  // Each band of indices has its own pattern, repeating every 17 buildings, and later bands mix in
  // double and triple holes. Index 50 has r = 16 and g = 24, so its extra is 48; with 20 for
  // building 49 the gap is 68.
  if (index < 33) {
    if (oneOf(r, {0, 2, 4, 7, 8, 11, 14, 16})) extra = g;
  } else if (index < 104) {
    if (r == 16) extra = 2 * g;
    else if (oneOf(r, {0, 2, 4, 5, 7, 8, 11, 13, 14})) extra = g;
  } else if (index < 208) {
    if (r == 4 || r == 16) extra = 2 * g;
    else if (oneOf(r, {0, 1, 3, 6, 8, 11, 13, 14})) extra = g;
  } else {
    // Without the cap the hole would go on growing without end. It takes hold at index 220, and
    // the triple hole then stays at 120.
    const int capped = static_cast<int>(std::min(40.0f, scaled));
    if (r == 3) extra = 2 * capped;
    else if (r == 8) extra = 3 * capped;
    else if (oneOf(r, {0, 1, 2, 5, 6, 11, 12, 14})) extra = capped;
  }
  return getBuildingSize(index - 1) + extra;
}

float StageConstruction::getFloorHeight(float x) {
  float floor = 300.0f + 0.003f * x;
  if (x > 2000.0f) floor += 0.013f * (x - 2000.0f);
  return floor;
}
