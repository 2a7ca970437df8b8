// Ground formulas of the closed-formula stages. Every step rounds to float
// exactly as written (no fused multiply-add, terms summed left to right);
// the few double steps are marked. The exact ground depends on it.
#include "world/stages/ProceduralStages.h"

#include <cmath>

#include "world/StageMath.h"

using stagemath::clamp;
using stagemath::clamp01;
using stagemath::fcos;
using stagemath::flatWeight;
using stagemath::fsin;

namespace stageformula {

// The sine swings between -1 and 1, so the gap runs from 70 to 210, starts at 140 for index 0 and
// repeats about every 80 indices. Seven stages use it for bridges and two for pits, so a change
// here moves obstacles in all nine.
float bridgeGapG1(float index) { return (fsin(index / 12.76214f) + 2.0f) * 70.0f; }

// k is the lowest clearance of the cave part, since each wave is raised by 1 and cannot go
// negative. The exponent 0.15 makes the blend steep at the start: at x = 1 the weight is already
// about 0.56, and from 50 units on it is 1 and the open start no longer counts.
float caveCeiling(float x, float k) {
  // Blends from 50 above the ground at x = 0 down to the cave's own height
  // within the first 50 units, so the run starts in open space.
  const float w = static_cast<float>(
      std::pow(static_cast<double>(clamp(std::fabs(x) / 50.0f, 0.0f, 1.0f)), 0.15));
  // The waves add at most 6.35 to k near the start. Three of them shrink with distance: the last
  // is gone at x = 1000, the others level off at a quarter and 15 % by x = 1615. Beyond that at
  // most 1.65 remains, so the cave gets tighter.
  const float s = 0.25f * (fcos(fsin(0.421f * x) + 0.0952f * x) + 1.0f) +
                  0.175f * (fcos(x / 12.21f) + 1.0f) +
                  (fcos(fsin(0.751f * x) + 0.127f * x) + 1.0f) *
                      (1.0f - clamp(x / 1700.0f, 0.0f, 0.75f)) +
                  (fcos(fsin(0.21f * x) + 0.1952f * x) + 1.0f) *
                      (1.0f - clamp(x / 1900.0f, 0.0f, 0.85f)) +
                  0.75f * (fsin(fcos(x / 19.14f) + x / 25.0f) + 1.0f) *
                      (1.0f - clamp(x / 1000.0f, 0.0f, 1.0f)) +
                  k;
  return (s - 50.0f) * w + 50.0f;
}

// The two branches meet without a jump: 19 gives 3, 20 gives 4, 21 gives 5, and each later index
// adds one more.
int intervalA(int n) { return n < 20 ? 3 : n - 16; }

}  // namespace stageformula

using stageformula::bridgeGapG1;
using stageformula::caveCeiling;
using stageformula::intervalA;

namespace {
// Flattens the relief to 5 % near the crest of the slow flat-stretch sine.
float flatten(float h, float angle) {
  // Weight 0 leaves the height alone and weight 1 leaves 5 % of it. For h = 8 and weight 0.5 the
  // result is 8 + (0.4 - 8) x 0.5 = 4.2.
  const float p = flatWeight(angle);
  return h + (0.05f * h - h) * p;
}

// (x + 3) x 2.5 formed in double and stored as float.
float slowCoordinate(float x) { return static_cast<float>(static_cast<double>(x + 3.0f) * 2.5); }
}  // namespace

// ---- Procedural stages I ----

float StageCountrySide::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float s = fsin(0.25f * X);
  // Only the first wave has full strength at the start; the others are faded in by ramps that are
  // almost 0 at x = 0, where X is 10. A ramp of 0.00275 is full at X = 364, or x = 236, and one of
  // 0.00075 at X = 1333, or x = 882. The ramps also hold these waves at zero for negative X.
  const float h = 2.0f * fcos(X / 10.0f) + 0.2f * fcos(s + X) * clamp01(0.0015f * X) +
                  2.0f * fcos(0.17f * X + s) * clamp01(0.00075f * X) +
                  2.0f * fcos(fsin(0.15f * X) + 0.0952f * X) * clamp01(0.00275f * X) +
                  4.0f * fsin(fcos(X / 32.14f) + X / 30.0f) * clamp01(0.00075f * X) - 1.0f;
  // Scales the whole sum, including the constant -1: from about half at the start to double at X =
  // 3000, near x = 1993, and constant after that.
  return h * (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f);
}

float StageCountrySide::getBridgeGap(float index) { return bridgeGapG1(index); }

float StageDesert::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float h = 0.35f * fcos(fsin(X / 6.56f) + X / 3.0f) +
                  0.3f * fcos(fsin(0.175f * X) + X) * clamp01(0.0015f * X) +
                  2.5f * fcos(fsin(0.0515f * X) + 0.11f * X) * clamp01(0.00075f * X) +
                  3.5f * fsin(fcos(0.0151f * X) + 0.132f * X) * clamp01(0.00275f * X) +
                  2.5f * fsin(fcos(X / 64.14f) + X / 30.0f) * clamp01(0.00175f * X) - 1.0f;
  return h * (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f);
}

// Runs from 110 to 330, wider than the shared bridge gap, and repeats about every 36 indices.
float StageDesert::getBridgeGap(float index) { return (fsin(index / 5.76214f) + 2.0f) * 110.0f; }

float StageArctic::getHeight(float x) {
  float X = 1.5f * x + 10.0f;
  // Past the threshold X advances at 7/8 speed. Subtracting and adding the same 2190 keeps the
  // ground continuous there; X = 2990 becomes 2890. The ramps and the gain below read the adjusted
  // X, so they slow down too.
  if (X > 2190.0f) X = (X - 2190.0f) * 0.875f + 2190.0f;  // the hills stretch out
  const float h = 2.0f * fcos(X / 10.0f) +
                  0.1f * fcos(fsin(0.3215f * X) + X) * clamp01(0.0015f * X) +
                  1.5f * fcos(fsin(0.165f * X) + 0.18f * X) * clamp01(0.00145f * X) +
                  1.75f * fcos(fsin(0.115f * X) + 0.0952f * X) * clamp01(0.00275f * X) +
                  4.0f * fsin(fcos(X / 32.14f) + X / 11.0f) * clamp01(0.00145f * X);
  return h * (clamp(X / 1600.0f, 0.0f, 2.5f) + 0.5f);
}

int StageArctic::getCollectableInterval(int n) { return intervalA(n); }
float StageArctic::getBridgeGap(float index) { return bridgeGapG1(index); }

float StageHighway::getHeight(float x) {
  // Two coordinates with separate jobs: A sets the phase of the waves, B drives the ramps, the
  // flat stretches and the gain. Changing the factor of one alters hill spacing without touching
  // how fast the stage gets harder.
  const float A = (x + 3.0f) * 6.7f;
  const float B = slowCoordinate(x);
  const float c = 3.14159f;
  const float u = A / 57.0f + c;
  float h = 1.25f * fsin((A / 67.0f + c) * 0.25f) * clamp01(B / 1500.0f) +
            1.35f * fcos((A / 86.0f + c) * 0.25f) * clamp01(B / 1400.0f) +
            2.6f * fcos(u / 7.0f) * clamp01(B / 1200.0f) +
            1.6f * fcos((A / 78.0f + c) / 3.0f) * clamp01(B / 600.0f) +
            1.6f * fcos(u * 0.5f) * clamp01(B / 300.0f) + 0.5f * fcos((A / 80.0f + c) * 4.0f) +
            1.6f * fcos(A / 73.0f + c);
  // Flattening comes before the gain, so a flat stretch still grows with distance like the hills
  // around it. One cycle of the angle spans about 565 units of x.
  h = flatten(h, B / 225.0f);
  return h * (clamp(B / 1350.0f, 0.0f, 2.25f) + 1.35f);
}

// Multiplies before the integer division: n = 3 gives 15 / 4 = 3, plus 5 is 8. Dividing first
// would give 5 for that index.
int StageHighway::getCollectableInterval(int n) { return (5 * n) / 4 + 5; }

float StageForest::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float s = fsin(0.215f * X);
  const float h = 2.0f * fcos(X / 10.0f) + 0.2f * fsin(s + X) * clamp01(0.0015f * X) +
                  0.25f * fcos(fsin(0.515f * X) + 0.25f * X) * clamp01(0.0015f * X) +
                  2.0f * fcos(fsin(0.1515f * X) + 0.16f * X + 2.411f) * clamp01(0.00075f * X) +
                  2.0f * fcos(0.0952f * X + s + 5.6f) * clamp01(0.00275f * X) +
                  4.0f * fsin(fcos(X / 31.14f) + 0.03125f * X) * clamp01(0.00075f * X) - 1.0f;
  return h * (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f);
}

float StageForest::getBridgeGap(float index) { return bridgeGapG1(index); }

float StageCave::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  // The ramps of this family use the unstretched x.
  float h = fcos(fsin(X / 17.0f) + X / 7.21f) * (fsin(X / 185.0f) + 1.5f) +
            0.2f * fcos(fsin(0.1265f * X) + X) * fsin(X / 200.0f) * clamp01(x / 100.0f) +
            2.0f * fcos(fsin(X / 25.521f) + X / 7.651f) * clamp01(x / 900.0f) +
            2.0f * fcos(fsin(X / 15.412f) + X / 11.518f) * clamp01(x / 1900.0f) +
            5.0f * fsin(fcos(X / 42.14f) + X / 35.0f) * clamp01(x / 2500.0f) - 1.0f;
  h = flatten(h, x / 95.0f);
  return h * (clamp(X / 1200.0f, 0.0f, 2.5f) + 0.75f);
}

// Integer division makes this 5 minus the remainder of n by 3, so the intervals cycle 5, 4, 3. For
// n = 7 it is 6 - 7 + 5 = 4.
int StageCave::getCollectableInterval(int n) { return 3 * (n / 3) - n + 5; }
float StageCave::getBridgeGap(float index) { return bridgeGapG1(index); }
float StageCave::getCeilingHeight(float x) { return caveCeiling(x, 3.0f); }

float StageAlienPlanet::getHeight(float x) {
  const float A = (x + 3.0f) * 22.7f;
  const float B = slowCoordinate(x);
  const float c = 3.14159f;
  // Both wave sums below share these ramps, so they fade in together and the blend between them
  // never mixes an early sum with a late one.
  const float r300 = clamp01(B / 300.0f);
  const float r600 = clamp01(B / 600.0f);
  const float r1200 = clamp01(B / 1200.0f);
  const float r1400 = clamp01(B / 1400.0f);
  const float r1500 = clamp01(B / 1500.0f);
  const float u = A / 57.0f + c;
  const float s1 = 1.25f * fsin((A / 67.0f + c) / 3.971f) * r1500 +
                   1.35f * fcos((A / 86.0f + c) / 4.791f) * r1400 +
                   2.6f * fcos(u / 4.721f) * r1200 +
                   1.6f * fcos((A / 78.0f + c) / 2.895f) * r600 +
                   1.6f * fcos(u / 2.126f) * r300 + 0.5f * fcos((A / 80.0f + c) * 0.45f) +
                   1.6f * fcos((A / 73.0f + c) * 0.81f);
  const float s2 = 1.25f * fsin((A / 96.7f + c) / 3.971f) * r1500 +
                   1.35f * fcos((A / 84.35f + c) / 4.791f) * r1400 +
                   2.6f * fcos((A / 77.7f + c) / 5.721f) * r1200 +
                   1.6f * fcos((A / 84.2f + c) / 1.895f) * r600 +
                   1.6f * fcos((A / 87.0f + c) / 3.126f) * r300 +
                   0.5f * fcos((A / 95.1f + c) * 0.35f) + 1.6f * fcos((A / 33.0f + c) * 0.51f);
  const float m = fsin(B / 100.0f) * 0.5f + 0.5f;
  // Slides between two complete landscapes: weight 0 gives the first sum, weight 1 the second. The
  // weight follows a sine of B and completes a cycle about every 251 units of x.
  const float h = m * (s2 - s1) + s1;
  return h * (clamp(B / 2050.0f, 0.0f, 2.25f) + 0.95f);
}

int StageAlienPlanet::getCollectableInterval(int n) { return (3 * n) / 4 + 2; }

// ---- Procedural stages II ----

float StageMoon::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  // Two ramps rise to 2 on this stage.
  const float h = 2.0f * fcos(0.125f * X) +
                  0.2f * fcos(fsin(0.25f * X + 1.0f) + X) * clamp01(0.0015f * X) +
                  2.0f * fcos(fsin(0.45f * X) + 0.14f * X) * clamp(0.00075f * X, 0.0f, 2.0f) +
                  2.0f * fcos(fsin(0.095f * X) + 0.0752f * X) * clamp01(0.00275f * X) +
                  4.0f * fsin(fcos(X / 21.14f) + X / 30.0f) * clamp(0.00275f * X, 0.0f, 2.0f) -
                  1.0f;
  return h * (clamp(X / 1500.0f, 0.0f, 1.5f) + 0.5f);
}

float StageMars::getHeight(float x) {
  const float X = 1.75f * x + 10.0f;
  float h = fcos(fsin(X / 67.0f) + X / 9.21f) * (fsin(X / 185.0f) + 1.95f) +
            0.2f * fcos(fsin(0.1265f * X) + X) * fsin(X / 200.0f) * clamp01(x / 100.0f) +
            1.8f * fcos(fsin(X / 33.521f) + X / 8.651f) * clamp01(x / 900.0f) +
            2.2f * fcos(fsin(X / 22.412f) + X / 13.518f) * clamp01(x / 1900.0f) +
            5.0f * fsin(fcos(X / 64.14f) + X / 42.5f) * clamp01(x / 2500.0f) - 1.0f;
  h = flatten(h, x / 65.0f);
  return h * (clamp(X / 1200.0f, 0.0f, 2.5f) + 0.75f);
}

int StageMars::getCollectableInterval(int n) { return n / 3 + 5; }
float StageMars::getBridgeGap(float index) { return bridgeGapG1(index); }

float StageMars::getCeilingHeight(float x) {
  // The ceiling lifts by up to 50 where the slow sine is positive.
  const float lift = 50.0f * static_cast<float>(std::sin(static_cast<double>(x / 100.0f)));
  // Only upward lift passes the clamp, so the base clearance runs from 3 to 53 and never drops
  // below 3 while the sine is negative.
  return caveCeiling(x, 3.0f + clamp(lift, 0.0f, 50.0f));
}

float StageArcticCave::getHeight(float x) {
  const float c = fcos(0.016f * x);
  // The ripple height is 0.5 up to x = 500, then grows in proportion to x until it stops at 2 from
  // x = 2000 on.
  const float k = clamp(x / 1000.0f, 0.5f, 2.0f);
  // The ice ripple is never negative.
  const float ice = static_cast<float>(std::fabs(
      std::sin(static_cast<double>(10.0f * c) + static_cast<double>(0.2f * x)) *
      static_cast<double>(k)));
  float X = 1.5f * x + 10.0f;
  if (X > 1569.0f) X = (X - 1569.0f) * 0.875f + 1569.0f;
  float h = fcos(fsin(X / 17.0f) + X / 7.21f) * (fsin(X / 185.0f) + 1.5f) +
            0.25f * fcos(fsin(0.1565f * X) + X) * fsin(X / 200.0f) * clamp01(x / 100.0f) +
            2.0f * fcos(fsin(X / 28.521f) + X / 8.651f) * clamp01(x / 900.0f) +
            2.0f * fcos(fsin(X / 14.412f) + X / 13.518f) * clamp01(x / 1900.0f) +
            5.0f * fsin(fcos(X / 62.14f) + X / 37.0f) * clamp01(x / 2500.0f) - 1.0f + ice;
  // The ice is already part of h here, so flat stretches shrink the ripple to 5 % along with the
  // hills, and the gain below enlarges it.
  h = flatten(h, x / 95.0f);
  return h * (clamp(X / 1200.0f, 0.0f, 2.5f) + 0.75f);
}

int StageArcticCave::getCollectableInterval(int n) { return intervalA(n); }
float StageArcticCave::getBridgeGap(float index) { return bridgeGapG1(index); }
float StageArcticCave::getCeilingHeight(float x) { return caveCeiling(x, 4.0f); }

float StageMountain::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float g = clamp(X / 4000.0f, 0.0f, 1.8f);
  const float h =
      2.0f * fcos(fsin(1.215f * X) + 0.1952f * X + 5.6f) * clamp01(0.00275f * X) +
      2.0f * fcos(fsin(0.3515f * X) + 0.16f * X + 2.411f) * clamp01(0.00075f * X) +
      0.25f * fcos(fsin(0.215f * X) + 0.655f * X) * clamp01(0.0015f * X) +
      0.2f * fsin(fsin(0.415f * X) + X) * clamp01(0.0015f * X) + 2.0f * fcos(X / 6.41f) +
      X / 3.0f;
  // The gain multiplies the X / 3 climb as well as the waves, so the road steepens until g stops
  // at X = 7200. From there the mean climb is 2 x 1.5 / 3 = 1 unit of height for each unit of x.
  return h * (g + 0.2f);
}

float StageMountain::getBridgeGap(float index) { return bridgeGapG1(index); }

float StageMudPool::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float s = fsin(0.25f * X);
  // The same waves as StageCountrySide with slower ramps: the 0.00035 one is full only at X =
  // 2857, near x = 1898.
  const float h = 2.0f * fcos(X / 10.0f) + 0.2f * fcos(s + X) * clamp01(0.0013f * X) +
                  2.0f * fcos(0.17f * X + s) * clamp01(0.00035f * X) +
                  2.0f * fcos(fsin(0.15f * X) + 0.0952f * X) * clamp01(0.00125f * X) +
                  4.0f * fsin(fcos(X / 32.14f) + X / 30.0f) * clamp01(0.0007f * X) - 1.0f;
  return h * (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f);
}

float StageMudPool::getPitGap(float index) { return bridgeGapG1(index); }

float StageVolcano::getHeight(float x) {
  const float X = 1.5f * x + 10.0f;
  const float g = clamp(X / 4000.0f, 0.0f, 1.8f);
  // The first wave never carries more than a tenth of its amplitude.
  const float h =
      2.0f * fcos(fsin(1.215f * X) + 0.2052f * X + 5.6f) * clamp(0.00275f * X, 0.0f, 0.1f) +
      2.0f * fcos(fsin(0.3515f * X) + 0.3f * X + 2.411f) * clamp01(0.00075f * X) +
      0.25f * fcos(fsin(0.215f * X) + 0.855f * X) * clamp01(0.0015f * X) +
      0.2f * fsin(fsin(0.415f * X) + X) * clamp01(0.0015f * X) + 2.0f * fcos(X / 6.41f) +
      X / 6.0f;
  // Works like the mountain, but with X / 6 the final mean climb is half as steep, 0.5 per unit of
  // x.
  return h * (g + 0.2f);
}

int StageVolcano::getCollectableInterval(int n) { return intervalA(n); }
float StageVolcano::getPitGap(float index) { return bridgeGapG1(index); }

float StageBeach::getHeight(float x) {
  const float X = 1.3f * x + 10.0f;
  const float t = clamp01(0.001f * X);
  // Products left to right as written: 0.7 x 0.3 and 0.3 x 2.5 are not folded.
  const float h = 0.35f * fcos(fsin(X / 7.56f) + 0.25f * X) +
                  fcos(fsin(0.095f * X) + X) * 0.7f * 0.3f * clamp01(0.0015f * X) +
                  fcos(fsin(0.0315f * X) + 0.11f * X) * 0.3f * 2.5f * clamp01(0.00075f * X) +
                  3.5f * fsin(fcos(0.0101f * X) + 0.102f * X) * clamp01(0.00275f * X) +
                  2.5f * fsin(fcos(X / 84.14f) + X / 50.0f) * clamp01(0.00175f * X) - 1.0f +
                  fsin(X / 100.0f) * 10.0f * 2.5f * t + (X / 15.0f) * t;
  // Once t is full at X = 1000, the swell alone swings by 25 either way, and this gain raises that
  // to 50 from X = 3000 on.
  return h * (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f);
}

int StageBeach::getCollectableInterval(int n) { return intervalA(n); }

float StageBeach::getPitGap(float index) {
  // Widened so that the arithmetic below runs in double and rounds once at the end. The gap lies
  // between 70 and 140, with 105 at index 0.
  const double wave = static_cast<double>(fsin(index / 10.0f));
  return static_cast<float>((0.5 * wave + 1.5) * 70.0);
}
