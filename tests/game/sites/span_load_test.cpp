// The spans across a gap as a car meets them: each settles where its ropes
// put it, and its rigid ropes keep their lengths while it swings and while
// they carry a car's weight, so the girder never sags below where it hangs
// unloaded.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/BuildingConstruction.h"
#include "site_support.h"

namespace {

struct SpanCase {
  const char* name;
  int index;
  bool slung;
  bool twoHooks;
};

class SpanLoadTest : public site_test::SiteWorld {
 protected:
  // Two touching buildings and a third across a 20-unit gap, as the stage
  // lays them: the last one's span is of the kind its index picks.
  BuildingConstruction* siteWithSpan(int index) {
    const float x = 1000.0f * static_cast<float>(index);
    auto make = [&](BuildingConstruction* previous, float h, int i, float at) {
      return keep(BuildingConstruction::create(nullptr, physics.get(), h, "construction-building2", nullptr, previous,
                                               i, at, 0.0f, 20.0f),
                  -1);
    };
    BuildingConstruction* a = make(nullptr, 30.0f, index - 2, x);
    BuildingConstruction* b = make(a, 31.0f, index - 1, x + 20.0f);
    return make(b, 27.0f, index, x + 60.0f);
  }
  static std::vector<b2DistanceJoint*> ropesOf(const BuildingConstruction* site) {
    std::vector<b2DistanceJoint*> out;
    for (const auto& r : site->getCraneRopes()) out.insert(out.end(), {r.hookRope, r.sling1, r.sling2});
    for (b2DistanceJoint* j : {site->getSlingA(), site->getSlingB()})
      if (j) out.push_back(j);
    return out;
  }
  static b2Body* girderOf(const BuildingConstruction* site) {
    if (site->getSlingA()) return site->getSlingA()->GetBodyB();
    return site->getCraneRopes().empty() ? nullptr : site->getCraneRopes()[0].sling1->GetBodyB();
  }
  // Worst difference between a rope's anchor distance and its length.
  static float worstStretch(const std::vector<b2DistanceJoint*>& ropes) {
    float worst = 0.0f;
    for (b2DistanceJoint* j : ropes)
      worst = std::max(worst, site_test::ropeError(j));
    return worst;
  }
  // A block of the Jeep's weight (about 2.8) set down on the girder's middle.
  b2Body* carWeightOn(b2Body* girder) {
    const b2Vec2 top = girder->GetWorldPoint(b2Vec2(0.0f, 0.5f + 0.45f));
    const float halfW = 1.2f, halfH = 0.4f;
    return ram(top, girder->GetLinearVelocity(), halfW, halfH, 2.8f / (4.0f * halfW * halfH), 1.0f);
  }
};

TEST_F(SpanLoadTest, SlungGirdersHangOnRopesThatKeepTheirLengthUnderACar) {
  const SpanCase cases[] = {
      {"slung girder on one hook", 2, true, false},
      {"slung girder on two hooks", 7, true, true},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildingConstruction* site = siteWithSpan(c.index);
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(site->hasGap());
    ASSERT_EQ(site->getSlingA() != nullptr, c.slung);
    if (c.slung) {
      ASSERT_EQ(site->getSlingA()->GetBodyA() != site->getSlingB()->GetBodyA(), c.twoHooks);
    }
    b2Body* girder = girderOf(site);
    ASSERT_NE(girder, nullptr);
    const std::vector<b2DistanceJoint*> ropes = ropesOf(site);

    // A right rope built longer or shorter than its anchors' distance pulls
    // the girder into place within the first second.
    step(60);
    float unloaded = 0.0f;
    for (int i = 0; i < 120; ++i) {
      step();
      unloaded = std::max(unloaded, worstStretch(ropes));
    }
    EXPECT_LT(unloaded, 0.02f) << "ropes hold the girder alone";

    if (c.twoHooks) {
      // Two parallel ropes: each end hangs its rope's length below its hook.
      for (b2DistanceJoint* j : {site->getSlingA(), site->getSlingB()}) {
        const float hookY = j->GetBodyA()->GetPosition().y;
        EXPECT_NEAR(j->GetAnchorB().y, hookY - j->GetLength(), 0.05f);
      }
    }

    carWeightOn(girder);
    float loaded = 0.0f;
    for (int i = 0; i < 120; ++i) {
      step();
      loaded = std::max(loaded, worstStretch(ropes));
    }
    EXPECT_LT(loaded, 0.02f) << "a car's weight does not stretch a rigid rope";
    EXPECT_TRUE(everyBodyFinite());
  }
}

// The swinging span hangs from a pulley hook that weighs a thousandth of its
// girder; its rope and slings still keep their lengths through the swing.
TEST_F(SpanLoadTest, ASwingingGirderKeepsItsRopesWhileItSwingsAndCarriesACar) {
  BuildingConstruction* site = siteWithSpan(30);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(site->getSlingA(), nullptr);
  ASSERT_EQ(site->getCraneRopes().size(), 1u);
  const BuildingConstruction::CraneRopes& crane = site->getCraneRopes()[0];
  b2Body* girder = girderOf(site);
  ASSERT_NE(girder, nullptr);
  const b2Body* fixedHook = crane.hookRope->GetBodyA();
  const std::vector<b2DistanceJoint*> ropes = ropesOf(site);
  // Rope and slings from the hook's centre to the girder's centre line.
  const float reach = crane.hookRope->GetLength() + std::sqrt(crane.sling1->GetLength() * crane.sling1->GetLength() - 0.81f);

  float swinging = 0.0f;
  float lowest = 0.0f;
  float turned = 0.0f;
  for (int i = 0; i < 600; ++i) {
    step();
    if (i < 30) continue;
    swinging = std::max(swinging, worstStretch(ropes));
    lowest = std::max(lowest, (girder->GetWorldCenter() - fixedHook->GetWorldCenter()).Length() - reach);
    turned = std::max(turned, std::fabs(girder->GetAngle()));
  }
  EXPECT_GT(turned, 0.05f) << "the girder swings";
  EXPECT_LT(swinging, 0.01f) << "a swing does not stretch a rigid rope";
  EXPECT_LT(lowest, 0.03f) << "the girder hangs where its ropes put it";

  carWeightOn(girder);
  float loaded = 0.0f;
  for (int i = 0; i < 120; ++i) {
    step();
    loaded = std::max(loaded, worstStretch(ropes));
  }
  EXPECT_LT(loaded, 0.05f) << "a car's weight does not stretch a rigid rope";
  EXPECT_TRUE(everyBodyFinite());
}

}  // namespace
