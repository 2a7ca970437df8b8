// Every action and ease sampled at fixed times against its closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "cocos2d.h"
#include "swatch.h"

using namespace cocos2d;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

double elasticOut(double t, double period) {
  if (t <= 0.0 || t >= 1.0) return t;
  return std::pow(2.0, -10.0 * t) * std::sin((t - period / 4.0) * 2.0 * kPi / period) + 1.0;
}

// Two back curves of half height joined at t = 0.5, with the overshoot constant enlarged for the
// shorter halves. At the joint u is -1 in the second branch, which gives -1 / 2 + 1 = 0.5; the
// first branch tends to the same 0.5 as u nears 1.
double backInOut(double t) {
  const double s = kBack * 1.525;
  if (t < 0.5) {
    const double u = 2.0 * t;
    return u * u * ((s + 1.0) * u - s) / 2.0;
  }
  const double u = 2.0 * t - 2.0;
  return u * u * ((s + 1.0) * u + s) / 2.0 + 1.0;
}

// One row of the table: how to set up a node, which action to run, what to read from the node and
// what that reading should be at time t. The action is built by a function so that it is created
// only when its turn comes, after the node is prepared.
struct Case {
  std::string name;
  std::function<void(Swatch*)> prepare;  // start state of the node
  std::function<CCAction*()> make;       // a 1-second action
  std::function<double(Swatch*)> read;
  std::function<double(double t)> expected;
  // Zero for values that are whole bytes, flags or constants, which must match exactly; positions,
  // scales and angles get room for float rounding.
  double tolerance;
};

double x(Swatch* s) { return s->getPositionX(); }
double opacity(Swatch* s) { return s->getOpacity(); }

// Carrier for the eases: a new Swatch starts at x = 0, so x reads as 100 times the eased progress,
// including values below 0 and above 100.
CCActionInterval* move100() { return CCMoveBy::create(1.0f, ccp(100, 0)); }

// Each formula includes the start state its row prepares. ScaleBy, for example, starts at 2 and
// multiplies by 3, so it runs from 2 to 6 as 2 + 4t. Blink with 5 blinks has a period of 0.2 s,
// hidden for the first half and visible for the second, and ends visible.
std::vector<Case> cases() {
  // Leaves a new Swatch as created: at the origin, scale 1, white, opacity 255.
  auto none = [](Swatch*) {};
  return {
      {"MoveBy", [](Swatch* s) { s->setPosition(ccp(10, 20)); },
       [] { return CCMoveBy::create(1.0f, ccp(100, -50)); },
       [](Swatch* s) { return s->getPositionY(); }, [](double t) { return 20 - 50 * t; }, 1e-3},
      {"MoveTo", [](Swatch* s) { s->setPosition(ccp(10, 20)); },
       [] { return CCMoveTo::create(1.0f, ccp(110, 20)); }, x,
       [](double t) { return 10 + 100 * t; }, 1e-3},
      {"ScaleTo", none, [] { return CCScaleTo::create(1.0f, 2.0f); },
       [](Swatch* s) { return s->getScaleX(); }, [](double t) { return 1 + t; }, 1e-5},
      {"ScaleTo two scales", none, [] { return CCScaleTo::create(1.0f, 2.0f, 3.0f); },
       [](Swatch* s) { return s->getScaleY(); }, [](double t) { return 1 + 2 * t; }, 1e-5},
      {"ScaleBy", [](Swatch* s) { s->setScale(2.0f); }, [] { return CCScaleBy::create(1.0f, 3.0f); },
       [](Swatch* s) { return s->getScaleX(); }, [](double t) { return 2 + 4 * t; }, 1e-5},
      {"RotateBy", [](Swatch* s) { s->setRotation(30.0f); },
       [] { return CCRotateBy::create(1.0f, 90.0f); },
       [](Swatch* s) { return s->getRotation(); }, [](double t) { return 30 + 90 * t; }, 1e-4},
      {"FadeIn", none, [] { return CCFadeIn::create(1.0f); }, opacity,
       [](double t) { return std::round(255 * t); }, 0.0},
      {"FadeOut", none, [] { return CCFadeOut::create(1.0f); }, opacity,
       [](double t) { return std::round(255 * (1 - t)); }, 0.0},
      {"FadeTo", [](Swatch* s) { s->setOpacity(255); }, [] { return CCFadeTo::create(1.0f, 55); },
       opacity, [](double t) { return std::round(255 - 200 * t); }, 0.0},
      {"TintTo", none, [] { return CCTintTo::create(1.0f, 0, 100, 200); },
       [](Swatch* s) { return s->getColor().g; },
       [](double t) { return std::round(255 - 155 * t); }, 0.0},
      {"Blink", none, [] { return CCBlink::create(1.0f, 5); },
       [](Swatch* s) { return s->isVisible() ? 1.0 : 0.0; },
       [](double t) { return t >= 1.0 || std::fmod(t, 0.2) > 0.1 ? 1.0 : 0.0; }, 0.0},
      {"DelayTime", [](Swatch* s) { s->setPosition(ccp(5, 5)); },
       [] { return CCDelayTime::create(1.0f); }, x, [](double) { return 5.0; }, 0.0},
      {"EaseOut rate 2", none, [] { return CCEaseOut::create(move100(), 2.0f); }, x,
       [](double t) { return 100 * std::sqrt(t); }, 1e-3},
      {"EaseSineIn", none, [] { return CCEaseSineIn::create(move100()); }, x,
       [](double t) { return 100 * (1 - std::cos(t * kPi / 2)); }, 1e-3},
      {"EaseSineInOut", none, [] { return CCEaseSineInOut::create(move100()); }, x,
       [](double t) { return 100 * (1 - std::cos(kPi * t)) / 2; }, 1e-3},
      {"EaseBackIn", none, [] { return CCEaseBackIn::create(move100()); }, x,
       [](double t) { return 100 * t * t * ((kBack + 1) * t - kBack); }, 1e-3},
      {"EaseBackOut", none, [] { return CCEaseBackOut::create(move100()); }, x,
       [](double t) {
         // Runs from -1 to 0, so the curve is the back-in shape turned around: at t = 0 the
         // product is -1 and the result 0, at t = 1 it is 0 and the result 100.
         const double u = t - 1;
         return 100 * (u * u * ((kBack + 1) * u + kBack) + 1);
       },
       1e-3},
      {"EaseBackInOut", none, [] { return CCEaseBackInOut::create(move100()); }, x,
       [](double t) { return 100 * backInOut(t); }, 1e-3},
      {"EaseElasticOut", none, [] { return CCEaseElasticOut::create(move100()); }, x,
       [](double t) { return 100 * elasticOut(t, 0.3); }, 1e-3},
      {"EaseElasticOut period 0.45", none,
       [] { return CCEaseElasticOut::create(move100(), 0.45f); }, x,
       [](double t) { return 100 * elasticOut(t, 0.45); }, 1e-3},
      {"EaseBackIn of a scale", none,
       [] { return CCEaseBackIn::create(CCScaleTo::create(1.0f, 0.0f)); },
       [](Swatch* s) { return s->getScaleX(); },
       [](double t) { return 1 - t * t * ((kBack + 1) * t - kBack); }, 1e-5},
  };
}

}  // namespace

TEST(ActionClosedForms, EveryActionAndEaseFollowsItsCurve) {
  // 1/64 s frames are exact in binary, so the samples fall on exact times.
  constexpr float kFrame = 1.0f / 64.0f;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A separate manager per case, stepped by hand without director or scene, so nothing but
    // kFrame drives the action.
    CCActionManager manager;
    Swatch* node = Swatch::create();
    c.prepare(node);
    CCAction* action = c.make();
    // The last argument is the paused flag; the action must start unpaused to move at all.
    manager.addAction(action, node, false);
    for (int frame = 1; frame <= 64; ++frame) {
      manager.update(kFrame);
      const double t = frame / 64.0;
      ASSERT_NEAR(c.read(node), c.expected(t), c.tolerance) << "t = " << t;
    }
    // 64 frames of 1/64 s make exactly one second, so the action has to be gone by now and not one
    // frame later.
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 0u);
    manager.update(kFrame);  // nothing moves after the end
    EXPECT_NEAR(c.read(node), c.expected(1.0), c.tolerance);
  }
  // Nodes and actions are autoreleased and no main loop runs here to drain the pool, so the test
  // does it itself.
  CCPoolManager::sharedPoolManager()->pop();
}

// Known points of the curves, independent of their formulas.
TEST(ActionClosedForms, CurveLandmarks) {
  struct Landmark {
    const char* name;
    CCActionEase* ease;
    double t;
    double value;
    double tolerance;
  };
  // The back-in minimum is where the derivative of (k + 1)t^3 - kt^2 is zero, t = 2k / (3(k + 1)),
  // about 0.42 with a value of -0.1. Back-out is its mirror image, so it peaks at 1.1 at about
  // 0.58. A rate of 0.5 raises t to the power 1 / 0.5 = 2, hence 0.25 at the middle.
  const Landmark landmarks[] = {
      {"back in dips to its minimum", CCEaseBackIn::create(move100()), 2 * kBack / (3 * (kBack + 1)),
       -0.1000, 1e-4},
      {"back out overshoots", CCEaseBackOut::create(move100()), 1 - 2 * kBack / (3 * (kBack + 1)),
       1.1000, 1e-4},
      {"back in-out is centred", CCEaseBackInOut::create(move100()), 0.5, 0.5, 1e-12},
      {"sine in-out is centred", CCEaseSineInOut::create(move100()), 0.5, 0.5, 1e-12},
      {"elastic out starts at 0", CCEaseElasticOut::create(move100()), 0.0, 0.0, 0.0},
      {"elastic out ends at 1", CCEaseElasticOut::create(move100()), 1.0, 1.0, 0.0},
      {"elastic out overshoots early", CCEaseElasticOut::create(move100()), 0.15, 1.3536, 1e-3},
      {"ease out 0.5 squares", CCEaseOut::create(move100(), 0.5f), 0.5, 0.25, 1e-12},
  };
  for (const Landmark& l : landmarks) {
    // Calls the curve directly, so no target or running action is needed and the results are free
    // of position rounding.
    EXPECT_NEAR(l.ease->ease(l.t), l.value, l.tolerance) << l.name;
  }
  CCPoolManager::sharedPoolManager()->pop();
}
