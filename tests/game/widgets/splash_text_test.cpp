// Pop-up texts: the phases and their timing, the sounds of a first show and
// of a restart, sounds off, pulsing opacity and removal after the first show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/SplashText.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Drives pop-up texts through hidden, appearing, holding, disappearing and back to hidden, and
// checks pose, opacity, sound and size on the way. A test calls show, whose second argument asks
// for a restart and whose third asks for a sound, then feeds fixed time steps to preFrameUpdate,
// so the timings do not depend on the real clock. The state and progress fields are read directly,
// and sometimes written to start from a chosen phase. Later tests cover the pulse, the glyphs'
// opacity and the shrinking of texts too wide for the window.
class SplashTextTest : public WidgetTest {
 protected:
  SplashText* splash(bool remove = false) {
    SplashText* made = SplashText::create(remove, 1.0f, 5.0f, CCPoint(400, 240));
    scene()->addChild(made);
    return made;
  }
  // Reads the label that draws the glyphs, not the splash node, so it gives the opacity that
  // reaches the text.
  GLubyte opacity(SplashText* s) { return s->textNode->bitmapLabel->getOpacity(); }
  // Seconds of 10 ms frames until the splash reaches the state.
  static double timeUntil(SplashText* s, int state) {
    double elapsed = 0;
    // The 10 s cap ends the loop if the state never comes; the result is then about 10, which
    // fails a timing check. The result can overshoot the true moment by up to one 10 ms step,
    // hence the 0.011 tolerances below.
    while (s->state != state && elapsed < 10) {
      s->preFrameUpdate(0.01);
      elapsed += 0.01;
    }
    return elapsed;
  }
};

TEST_F(SplashTextTest, StartsHiddenAndInvisible) {
  SplashText* s = splash();
  EXPECT_EQ(s->state, SplashText::kHidden);
  EXPECT_FALSE(s->textNode->isVisible());
  EXPECT_FLOAT_EQ(s->getPositionX(), 400);
}

TEST_F(SplashTextTest, FullPopFromHidden) {
  SplashText* s = splash();
  s->show("FLIP!", true, true, 0.75f);
  EXPECT_EQ(playedEffects(), std::vector<std::string>{"audio/splash.ogg"});
  EXPECT_EQ(s->state, SplashText::kAppearing);
  EXPECT_TRUE(s->textNode->isVisible());
  EXPECT_NEAR(s->t, 0.03f, 1e-5);  // the first pose: 0.005 s
  // The turn starts 50 degrees short of the final 5 and closes linearly with t: at 0.03 it is 5 -
  // 50 + 1.5 = -43.5 degrees.
  EXPECT_NEAR(s->textNode->getRotation(), 5.0f - 50.0f + 50.0f * 0.03f, 1e-3);
  EXPECT_GT(s->textNode->getScaleX(), 1.1f);  // starts 15 % large

  // Progress runs at 6 per second, so 0.005 s gives 0.03 and the phase takes 1/6 s. show has
  // already used up the first 0.005 s, which is why it is subtracted here.
  const double appear = timeUntil(s, SplashText::kHolding);
  EXPECT_NEAR(appear, 1.0 / 6.0 - 0.005, 0.011);
  EXPECT_NEAR(s->textNode->getRotation(), 5.0f, 1e-4);
  EXPECT_NEAR(s->textNode->getScaleX(), 1.0f, 1e-4);
  EXPECT_EQ(opacity(s), 255);
  EXPECT_NEAR(timeUntil(s, SplashText::kDisappearing), 1.0 / 6.0, 0.011);  // the default hold
  s->preFrameUpdate(0.05);
  EXPECT_GT(s->textNode->getScaleX(), 1.0f);  // grows while fading
  EXPECT_LT(opacity(s), 255);
  // The 0.05 s step above was already part of the fade, so it is added back before comparing with
  // the full 1/6 s.
  EXPECT_NEAR(timeUntil(s, SplashText::kHidden) + 0.05, 1.0 / 6.0, 0.011);
  EXPECT_FALSE(s->textNode->isVisible());
  EXPECT_EQ(s->getParent(), scene());
}

TEST_F(SplashTextTest, HoldLengthCountsSixthsOfASecond) {
  SplashText* s = splash();
  // 12 sixths make 2 s, against the single sixth of the default hold.
  s->holdLength = 12;  // two seconds
  s->show("x", true, false, 0.75f);
  timeUntil(s, SplashText::kHolding);
  EXPECT_NEAR(timeUntil(s, SplashText::kDisappearing), 2.0, 0.011);
}

TEST_F(SplashTextTest, RestartSoundAndProgressByState) {
  struct Case {
    int state;
    float t;
    const char* sound;
    float expectedT;  // before the first pose adds 0.03
  };
  // Holding and disappearing restart from 0.75 whatever their own t was. An appearing text keeps
  // its progress up to that value: 0.5 stays 0.5, while 0.9 drops to 0.75. Only a hidden text
  // starts from 0 and plays the first-show sound.
  const Case cases[] = {
      {SplashText::kHolding, 0.4f, "audio/splash-add.ogg", 0.75f},
      {SplashText::kDisappearing, 0.2f, "audio/splash-add.ogg", 0.75f},
      {SplashText::kAppearing, 0.5f, "audio/splash-add.ogg", 0.5f},
      {SplashText::kAppearing, 0.9f, "audio/splash-add.ogg", 0.75f},
      {SplashText::kHidden, 0.0f, "audio/splash.ogg", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Each case expects exactly one recorded effect, so the calls of the case before must be
    // dropped first.
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
    SplashText* s = splash();
    s->state = c.state;
    s->t = c.t;
    s->show("again", true, true, 0.75f);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{c.sound});
    EXPECT_EQ(s->state, SplashText::kAppearing);
    // The first pose runs within show itself, so a restart at 0.75 already reads 0.78 here.
    EXPECT_NEAR(s->t, c.expectedT + 0.03f, 1e-5);
  }
}

TEST_F(SplashTextTest, SoundsOffOrNotAskedPlayNothing) {
  SplashText* s = splash();
  soundEnabled = false;
  s->show("quiet", true, true, 0.75f);
  EXPECT_TRUE(playedEffects().empty());
  EXPECT_EQ(s->state, SplashText::kAppearing);
  soundEnabled = true;
  // Put back to hidden by hand, so that the second show also begins a fresh pop, now with sounds
  // on but none asked for.
  s->state = SplashText::kHidden;
  s->show("quiet", true, false, 0.75f);
  EXPECT_TRUE(playedEffects().empty());
}

TEST_F(SplashTextTest, WithoutRestartOnlyTheTextChanges) {
  SplashText* s = splash();
  // A sound is asked for, yet none plays, because without a restart no phase begins; the text
  // still changes while hidden.
  s->show("one", false, true, 0.75f);
  EXPECT_EQ(s->state, SplashText::kHidden);
  EXPECT_TRUE(playedEffects().empty());
  EXPECT_STREQ(s->textNode->bitmapLabel->getString(), "one");
}

TEST_F(SplashTextTest, RemovesItselfAfterTheFirstShowWhenAsked) {
  SplashText* s = splash(true);
  // Leaving the scene drops the parent's reference. This extra one keeps the object alive for the
  // checks after the loop and is given back at the end.
  s->retain();
  s->show("bye", true, false, 0.75f);
  // 100 steps of 10 ms allow 1 s, twice the three phases of 1/6 s each.
  for (int i = 0; i < 100 && s->getParent(); ++i) s->preFrameUpdate(0.01);
  EXPECT_EQ(s->getParent(), nullptr);
  EXPECT_EQ(s->state, SplashText::kHidden);
  s->release();
}

TEST_F(SplashTextTest, PulsingOpacityIsAboveHalfForMostOfACycle) {
  SplashText* s = splash();
  s->pulsing = true;
  // 1000 sixths are over 160 s, so the text stays in its hold for the whole measurement.
  s->holdLength = 1000;
  s->show("RECORD", true, false, 0.75f);
  timeUntil(s, SplashText::kHolding);
  ASSERT_EQ(s->state, SplashText::kHolding);
  int aboveHalf = 0, steps = 0;
  GLubyte lowest = 255, highest = 0;
  // Covers 2 pi / 8, about 0.785 s: one full cycle of a phase moving at 8 radians a second,
  // sampled 158 times.
  for (double time = 0; time < 2 * 3.14159265 / 8; time += 0.005, ++steps) {
    s->preFrameUpdate(0.005);
    lowest = std::min(lowest, opacity(s));
    highest = std::max(highest, opacity(s));
    if (opacity(s) > 127) ++aboveHalf;
  }
  EXPECT_GE(highest, 254);
  EXPECT_LE(lowest, 80);
  EXPECT_GT(aboveHalf, steps * 3 / 4);
}

// Every glyph shows the opacity the phase asks for, frame by frame, through
// a hold with and without a pulse and a text changed while held (longer and
// shorter: new glyphs come and go), then through the fade.
TEST_F(SplashTextTest, EveryGlyphShowsThePhasesOpacityEveryFrame) {
  struct Case {
    bool pulsing;
    const char* later;  // shown while held, without a restart
  };
  for (const Case& c : {Case{false, "AIR TIME\n +125 "}, Case{true, "AIR TIME\n +125 "}, Case{true, "GO"},
                        Case{false, "GO"}}) {
    SplashText* s = splash();
    s->pulsing = c.pulsing;
    // A hold of 6 sixths is 1 s, about 100 frames, so the text change at frame 20 falls well
    // inside it.
    s->holdLength = 6;
    s->show("AIR TIME\n +5 ", true, false, 0.75f);
    timeUntil(s, SplashText::kHolding);
    ASSERT_EQ(s->state, SplashText::kHolding);
    int frames = 0;
    int changes = 0;
    GLubyte before = opacity(s);
    while (s->state != SplashText::kHidden && frames < 400) {
      if (frames == 20) s->show(c.later, false, false, 1.0f);
      // The phase is noted before the step, so that a frame which crosses into the fade is left
      // out of the hold check below.
      const int state = s->state;
      s->preFrameUpdate(0.01);
      ++frames;
      // The fourth root keeps the pulse bright for longer: at phase 0 the base is 0.5 and the
      // result about 0.84, an opacity of 214 once truncated.
      const float pulse = c.pulsing ? std::pow(std::sin(s->pulsePhase) * 0.5f + 0.5f, 0.25f) : 1.0f;
      const GLubyte label = opacity(s);
      if (state == SplashText::kHolding && s->state == SplashText::kHolding) {
        ASSERT_EQ(label, static_cast<GLubyte>(255.0f * pulse)) << "frame " << frames;
      }
      for (CCObject* glyph : s->textNode->bitmapLabel->getChildren()->data()) {
        auto* sprite = dynamic_cast<CCSprite*>(glyph);
        ASSERT_NE(sprite, nullptr);
        // A shorter text can leave spare glyph sprites that are hidden, and their opacity does not
        // matter.
        if (sprite->isVisible()) {
          ASSERT_EQ(sprite->getOpacity(), label) << "frame " << frames;
        }
      }
      changes += label != before;
      before = label;
    }
    EXPECT_EQ(s->state, SplashText::kHidden);
    EXPECT_EQ(opacity(s), 0);
    // Without a pulse the opacity changes only in the fade, which lasts about 17 frames, so the
    // lower bound is small.
    EXPECT_GT(changes, c.pulsing ? 20 : 5);
    s->removeFromParentAndCleanup(true);
  }
}

TEST_F(SplashTextTest, ColourReachesTheText) {
  SplashText* s = splash();
  s->setColor(ccColor3B{255, 200, 0});
  EXPECT_EQ(s->textNode->bitmapLabel->getColor().g, 200);
}

// A long text (a translation) near the window's edge shrinks until it
// stays inside the window, towards its anchor; a short one keeps its scale.
TEST_F(SplashTextTest, ALongTextShrinksToStayInsideTheWindow) {
  SplashText* s = SplashText::create(true, 1.0f, 0.0f, CCPoint(200, 230));
  scene()->addChild(s);
  const std::string longText = "CAMBALHOTA PARA TRAS MUITO LONGA\n +1000 ";
  s->show(longText.c_str(), true, false, 0.75f);
  // Measured in the hold, when the pop's extra size and turn are gone. The final angle here is 0,
  // so the on-screen box is the text's own box.
  timeUntil(s, SplashText::kHolding);
  EXPECT_LT(s->windowFit, 1.0f);
  const CCSize size = s->textNode->getContentSize();
  const CCRect onScreen = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height),
                                                     s->textNode->nodeToWorldTransform());
  EXPECT_GE(onScreen.getMinX(), SplashText::kWindowMargin - 0.5f);
  EXPECT_LE(onScreen.getMaxX(), 800 - SplashText::kWindowMargin + 0.5f);
  EXPECT_NEAR(onScreen.getMidX(), 200, 1.0f) << "shrunk about its middle";

  // The same splash is shown again, to prove that the fit is worked out anew and an earlier shrink
  // does not stick.
  s->show("GO", true, false, 0.75f);
  timeUntil(s, SplashText::kHolding);
  EXPECT_FLOAT_EQ(s->windowFit, 1.0f);
  EXPECT_NEAR(s->textNode->getScaleX(), 1.0f, 1e-4);
}

// A text anchored at its left end (the result's rows with an icon) keeps
// its left end and shrinks to end before the window's right edge.
TEST_F(SplashTextTest, ALeftAnchoredTextShrinksTowardsItsLeftEnd) {
  SplashText* s = SplashText::create(true, 1.0f, 0.0f, CCPoint(600, 300));
  // Set before show, so that the fit is worked out for a text growing rightwards from x = 600,
  // with under 200 units to the edge.
  s->textNode->setAnchorPoint(CCPoint(0.0f, 0.5f));
  scene()->addChild(s);
  s->show("+6390 EDELSTEINE UND MUENZEN", true, false, 0.75f);
  timeUntil(s, SplashText::kHolding);
  const CCSize size = s->textNode->getContentSize();
  const CCRect onScreen = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height),
                                                     s->textNode->nodeToWorldTransform());
  EXPECT_NEAR(onScreen.getMinX(), 600, 0.5f);
  EXPECT_LE(onScreen.getMaxX(), 800 - SplashText::kWindowMargin + 0.5f);
}

}  // namespace
