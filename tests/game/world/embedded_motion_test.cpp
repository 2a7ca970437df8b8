// The settings and motion of the moving blocks inside track sections: what
// their "params" text gives, when they start, how each axis cycles, when
// their sounds play.
#include <gtest/gtest.h>

#include <string>

#include "world/sections/EmbeddedParams.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Mover {
  explicit Mover(const std::string& text, float speedUp = 0.0f) : params(readEmbeddedParams(text, speedUp)), motion(params) {}
  // Steps n frames; returns the last step. Distance to the trigger as given.
  EmbeddedStep steps(int n, float distance = -1.0f, bool sound = true) {
    EmbeddedStep last;
    for (int i = 0; i < n; ++i) {
      last = motion.step(kFrame, distance, restX, restY, sound);
      for (int s = 0; s < last.soundCount; ++s) played += *last.sounds[s] + ";";
    }
    return last;
  }
  EmbeddedParams params;
  EmbeddedMotion motion;
  float restX = 0.0f, restY = 0.0f;
  std::string played;
};

TEST(EmbeddedParams, EmptyBrokenAndWronglyTypedTextsKeepTheDefaults) {
  for (const char* text : {"", "{", "[1, 2]", "not json", R"({"deltaX": "far", "isLethal": 3, "timeXUp": [1]})"}) {
    SCOPED_TRACE(text);
    const EmbeddedParams p = readEmbeddedParams(text, 0.0f);
    EXPECT_TRUE(p.isActive);
    EXPECT_FALSE(p.hasTrigger);
    EXPECT_EQ(p.x.repeats, -1);
    EXPECT_EQ(p.x.delta, 0.0f);
    EXPECT_EQ(p.x.timeUp, 0.0f);
    EXPECT_EQ(p.startDelay, 0.1f);
    EXPECT_EQ(p.colorTintA, 1.0f);
    EXPECT_FALSE(p.isLethal);
    EXPECT_FALSE(p.hasWideZoomArea);
  }
}

TEST(EmbeddedParams, SpeedUpShortensTheAskedAxisToHalfASecondAtLeast) {
  struct Case {
    const char* text;
    float up, down;
  };
  // Section 10: speed-up 0.2, half of it off each phase.
  const Case cases[] = {
      {R"({"increaseXSpeed": true, "timeXUp": 2, "timeXDown": 1})", 1.9f, 0.9f},
      {R"({"increaseXSpeed": true})", 0.5f, 0.5f},
      {R"({"timeXUp": 2, "timeXDown": 1})", 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const EmbeddedParams p = readEmbeddedParams(c.text, 10 * 0.02f);
    EXPECT_FLOAT_EQ(p.x.timeUp, c.up);
    EXPECT_FLOAT_EQ(p.x.timeDown, c.down);
    EXPECT_EQ(p.y.timeUp, 0.0f);  // the other axis is not asked
  }
}

TEST(EmbeddedMotion, RepeatCountsDecideWhetherAnAxisMoves) {
  const std::string move = R"("deltaX": 2, "timeXUp": 1, "timeXDown": 1, "startDelay": 0)";
  Mover none("{" + move + "}");
  EXPECT_EQ(none.steps(30).offsetX, 0.0f);  // -1: no motion on the axis
  Mover endless("{" + move + R"(, "numberOfXRepeats": 0})");
  endless.steps(600);
  EXPECT_GE(endless.motion.cycles(0), 4);
  Mover twice("{" + move + R"(, "numberOfXRepeats": 2})");
  twice.steps(600);
  EXPECT_EQ(twice.motion.cycles(0), 2);
  EXPECT_EQ(twice.steps(1).offsetX, 0.0f);
}

TEST(EmbeddedMotion, AnOutwardPhaseEasesToItsDistanceAndTheReturnBack) {
  Mover run(R"({"deltaY": 3, "timeYUp": 1, "timeYDown": 2, "numberOfYRepeats": 0, "startDelay": 0})");
  run.steps(1);  // the start timer passes the zero delay
  const EmbeddedStep top = run.steps(59);
  EXPECT_NEAR(top.offsetY, 3.0f, 0.2f);
  const EmbeddedStep half = run.steps(60);
  EXPECT_NEAR(half.offsetY, 1.5f, 0.2f);
  const EmbeddedStep home = run.steps(61);
  EXPECT_NEAR(home.offsetY, 0.0f, 0.1f);
  EXPECT_EQ(run.motion.cycles(1), 1);
}

TEST(EmbeddedMotion, InactiveObjectsAndArmedTriggersWait) {
  Mover still(R"({"isActive": false, "deltaX": 2, "timeXUp": 1, "numberOfXRepeats": 0})");
  EXPECT_FALSE(still.steps(300).moved);
  // Active and triggered: the start timer stands still while the trigger is armed.
  Mover both(R"({"hasTrigger": true, "triggerRadius": 5, "deltaX": 2, "timeXUp": 1, "numberOfXRepeats": 0})");
  EXPECT_FALSE(both.steps(300, 1.0f).moved);
  // Inactive with a trigger: starts when the car comes within the radius.
  Mover waiting(R"({"isActive": false, "hasTrigger": true, "triggerRadius": 5, "deltaX": 2, "timeXUp": 1,
                  "numberOfXRepeats": 0, "startDelay": 0})");
  EXPECT_FALSE(waiting.steps(60, 9.0f).moved);
  EXPECT_FALSE(waiting.steps(60, -1.0f).moved);  // no car
  waiting.steps(1, 5.0f);
  EXPECT_TRUE(waiting.motion.isActive());
  EXPECT_FALSE(waiting.motion.triggerArmed());
  EXPECT_TRUE(waiting.steps(2, 50.0f).moved);
}

TEST(EmbeddedMotion, StartDelayHoldsTheObject) {
  Mover run(R"({"deltaX": 2, "timeXUp": 1, "numberOfXRepeats": 0, "startDelay": 1})");
  EXPECT_FALSE(run.steps(59).moved);
  EXPECT_TRUE(run.steps(3).moved);
}

TEST(EmbeddedMotion, OneWayXEndsTheWholeObjectAndFreezesY) {
  Mover run(R"({"deltaX": 4, "timeXUp": 1, "xPingPong": false, "numberOfXRepeats": 1,
              "deltaY": 2, "timeYUp": 3, "timeYDown": 3, "numberOfYRepeats": 0, "startDelay": 0})");
  EmbeddedStep last;
  for (int frame = 0; frame < 120 && run.motion.isActive(); ++frame) last = run.steps(1);
  ASSERT_FALSE(run.motion.isActive());
  EXPECT_TRUE(last.moved);
  EXPECT_EQ(run.restX, 4.0f);  // the rest moved by the full distance
  EXPECT_EQ(last.offsetX, 0.0f);
  EXPECT_GT(last.offsetY, 0.0f);  // y moved once more, then stays
  EXPECT_FALSE(run.steps(30).moved);
}

TEST(EmbeddedMotion, SoundsPlayOncePerPhaseAndOnlyWithSoundOn) {
  const std::string text = R"({"deltaY": 1, "timeYUp": 0.5, "timeYDown": 0.5, "numberOfYRepeats": 0,
                               "startDelay": 0, "yUpAudio": "audio/piston", "yDownAudio": "audio/piston-down"})";
  Mover run(text);
  run.steps(125);  // two whole cycles
  EXPECT_EQ(run.played, "audio/piston;audio/piston-down;audio/piston;audio/piston-down;");
  // Off during the up phase's end: marked handled, not played later in the cycle.
  Mover quiet(text);
  quiet.steps(45, -1.0f, false);
  quiet.steps(20, -1.0f, true);
  EXPECT_EQ(quiet.played, "audio/piston-down;");
}

}  // namespace
