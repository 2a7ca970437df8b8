/*
 * Measures how high a hop or jump lifts the car and shows the height beside a planted stick. arm()
 * stores the wheel positions at release; step() then waits for the take-off, plants the stick, and
 * passes rising heights through measure() and read() until disarm() ends the run. The records live
 * outside the gauge and are reached through pointers, so read() updates them directly. Call
 * build() before addSprites(), and updateVisibility() after a phase change, since step() does not
 * refresh the sprites itself.
 */
#include "vehicles/special/LowriderGauge.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/DynamicFont.h"
#include "foundation/SplashText.h"
#include "foundation/TranslatedFormat.h"
#include "vehicles/core/PlayerCar.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"

using cocos2d::CCPoint;

namespace {

constexpr float kGaugeStickWidth = 0.62f;
constexpr float kGaugeStickHeight = 5.261539f;
constexpr float kGaugeArrowSide = 0.32f;
constexpr float kGaugeLineWidth = 1.28f;
constexpr float kGaugeLineHeight = 0.04f;
// The line image repeats along the sprite (points at the normal tiers).
constexpr float kGaugeLineRectWidth = 64.0f;
constexpr float kGaugeLineRectHeight = 4.0f;

// A kinematic body ignores gravity, and without a fixture it touches nothing, so it stays where
// SetTransform puts it.
b2Body* gaugeMarkerBody(PlayerCar& car) {
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* body = car.world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, &car);
  return body;
}

void gaugeTiledLine(PhysicsSprite* sprite) {
  if (!sprite || !sprite->getTexture()) return;
  cocos2d::ccTexParams params = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
  sprite->getTexture()->setTexParameters(&params);
  // Tier 0 uses half the rectangle, 32 by 2 instead of 64 by 4.
  const float f = displayFacts().resolutionTier == 0 ? 0.5f : 1.0f;
  sprite->setTextureRect(cocos2d::CCRect(0.0f, 0.0f, kGaugeLineRectWidth * f, kGaugeLineRectHeight * f));
}

}  // namespace

namespace {

// The blanks and line breaks lay the two lines out in the pop-up.
std::string lowriderHopText(bool record, int cm) {
  return record ? formatTranslated("RECORD HOP!\n     %d cm", {cm}) : formatTranslated("Hopped     \n%d cm!    ", {cm});
}

std::string lowriderJumpText(bool record, int cm) {
  return record ? formatTranslated("RECORD JUMP!\n      %d cm", {cm})
                : formatTranslated("Jumped      \n%d cm!     ", {cm});
}

}  // namespace

const LowriderMeasure& LowriderGauge::hop() {
  static const LowriderMeasure measure{&lowriderHopRecord, lowriderHopText, 300, AchievementIds::HIP_HOPPER, 3.5f};
  return measure;
}

const LowriderMeasure& LowriderGauge::jump() {
  static const LowriderMeasure measure{&lowriderJumpRecord, lowriderJumpText, 800, AchievementIds::GRASSHOPPER, 7.5f};
  return measure;
}

void LowriderGauge::build(PlayerCar& car) {
  if (!car.world) return;
  stickBody = gaugeMarkerBody(car);
  markerBody = gaugeMarkerBody(car);
  recordBody = gaugeMarkerBody(car);
  // The bodies are made before this check, so a car without a sprite layer can still be measured.
  if (!car.spriteLayer || !car.physics) return;
  PhysicsWorld& physics = *car.physics;
  stick = physics.createSpriteFromFile("car-lowrider-measure", stickBody, kGaugeStickWidth, kGaugeStickHeight);
  arrow = physics.createSpriteFromFile("car-lowrider-measure_arrow", markerBody, kGaugeArrowSide, kGaugeArrowSide);
  recordArrow = physics.createSpriteFromFile("car-lowrider-measure_arrow", recordBody, kGaugeArrowSide, kGaugeArrowSide);
  line = physics.createSpriteFromFile("car-lowrider-measure_line", markerBody, kGaugeLineWidth, kGaugeLineHeight);
  recordLine = physics.createSpriteFromFile("car-lowrider-measure_line", recordBody, kGaugeLineWidth, kGaugeLineHeight);
  // Anchored at its foot, so the stick stands up from the point where its body is planted.
  if (stick) stick->setAnchorPoint(CCPoint(0.5f, 0.0f));
  if (arrow) arrow->setColor(cocos2d::ccc3(0, 0, 0));
  if (line) line->setColor(cocos2d::ccc3(0, 0, 0));
  if (recordLine) recordLine->setColor(cocos2d::ccc3(255, 0, 0));
  gaugeTiledLine(line);
  gaugeTiledLine(recordLine);
  updateVisibility();
}

void LowriderGauge::addSprites(cocos2d::CCNode* layer) {
  if (!layer) return;
  const std::pair<PhysicsSprite*, int> order[] = {{stick, 0}, {arrow, 5}, {line, 1}, {recordArrow, 4}, {recordLine, 1}};
  for (const auto& [sprite, z] : order)
    if (sprite) layer->addChild(sprite, z);
}

void LowriderGauge::updateVisibility() {
  const bool shown = phase != waiting;
  for (PhysicsSprite* sprite : {stick, arrow, line, recordArrow, recordLine})
    if (sprite) sprite->setVisible(shown);
}

bool LowriderGauge::arm(const LowriderGaugeView& view, bool slow, float gravity) {
  const bool touching = view.frontContacts != 0 || view.rearContacts != 0;
  const bool level = std::fabs(view.front.y - view.rear.y) < kLevelWheels;
  // Downward gravity is negative: -10 and -15 pass, while -5 is refused.
  if (!touching || !slow || !level || gravity > kGravityLimit) return false;
  releaseChassis = view.chassis;
  releaseRear = view.rear;
  releaseFront = view.front;
  // Each measurement starts from zero, so even a low first height counts as an improvement.
  best = 0;
  measuring = true;
  return true;
}

void LowriderGauge::disarm() {
  phase = waiting;
  measuring = false;
}

void LowriderGauge::setLineAnchors(float x) {
  for (PhysicsSprite* sprite : {line, recordLine})
    if (sprite) sprite->setAnchorPoint(CCPoint(x, 0.5f));
}

void LowriderGauge::plantForHop(const LowriderGaugeView& view) {
  phase = hopping;
  // On the higher wheel's ground (the rear's when they are level).
  const float y = releaseFront.y > releaseRear.y ? releaseFront.y - view.frontRadius : releaseRear.y - view.rearRadius;
  if (stickBody) stickBody->SetTransform(b2Vec2(releaseFront.x + kHopStickAhead, y), 0.0f);
  // The lines reach back from the marker towards the car.
  setLineAnchors(1.0f);
}

void LowriderGauge::plantForJump(const LowriderGaugeView& view) {
  phase = jumping;
  const b2Vec2 middle = 0.5f * (releaseRear + releaseFront);
  if (stickBody) stickBody->SetTransform(b2Vec2(middle.x, middle.y - view.frontRadius), 0.0f);
  setLineAnchors(0.5f);
}

// The height counts from the stick's foot: with the foot at y 2, a height of 1.5 puts the marker
// at y 3.5.
void LowriderGauge::moveMarker(b2Body* body, float height) {
  if (!body || !stickBody) return;
  const b2Vec2 at = stickBody->GetPosition();
  body->SetTransform(b2Vec2(at.x + kMarkerOffset, at.y + height), 0.0f);
}

void LowriderGauge::step(const LowriderGaugeView& view, SplashText* popup) {
  if (!popup || !measuring) return;
  const bool rearDown = view.rearContacts != 0;
  const bool frontDown = view.frontContacts != 0;
  // With the rear wheel down and the front up, changes at 3.0 s and 3.3 s are 0.3 apart and start
  // a hop. With both wheels up, the same gap starts nothing and the gauge keeps waiting.
  const float apart = std::fabs(view.rearChanged - view.frontChanged);
  if (phase == waiting) {
    if (rearDown && !frontDown && apart > kDecisionTime)
      plantForHop(view);
    else if (!rearDown && !frontDown && apart <= kDecisionTime)
      plantForJump(view);
    // The step that plants the stick takes no reading; heights are read from the next step on.
    return;
  }
  const float stickY = stickBody ? stickBody->GetPosition().y : 0.0f;
  if (phase == hopping) {
    // A pedal ends the hop after this step's reading.
    const bool pedalled = view.pedalUsed;
    if (pedalled) disarm();
    if (frontDown || view.rear.y > releaseRear.y + kRearLiftLimit) {
      disarm();
      return;
    }
    // Records are kept in centimetres and the world is in metres, so 250 puts the record marker
    // 2.5 above the foot.
    moveMarker(recordBody, static_cast<float>(*hop().record) / 100.0f);
    // Read only while the front wheel rises, so the marker stays at its last rising height during
    // the fall.
    if (view.frontVy > 0.0f) {
      const float h = view.front.y - view.frontRadius - stickY;
      moveMarker(markerBody, h);
      measure(h, hop(), popup);
    }
    return;
  }
  // A jump ends only on touching down while falling.
  if ((rearDown || frontDown) && view.chassisVy < 0.0f) {
    disarm();
    return;
  }
  // The lower wheel decides the height of a jump. With radius 0.55, the rear at 3.0 and the front
  // at 2.6, the bottom is 2.05; a foot at 1.0 then gives 1.05, or about 105 cm.
  const bool frontLower = view.rear.y > view.front.y;
  const float bottom = frontLower ? view.front.y - view.frontRadius : view.rear.y - view.rearRadius;
  moveMarker(recordBody, static_cast<float>(*jump().record) / 100.0f);
  if (view.chassisVy > 0.0f) {
    const float h = bottom - stickY;
    moveMarker(markerBody, h);
    measure(h, jump(), popup);
  }
}

LowriderGauge::Reading LowriderGauge::read(float height, const LowriderMeasure& kind, int& cm) {
  // Fractions are dropped and a negative height becomes 0, so 1.239 m reads as 123 cm.
  cm = std::max(0, static_cast<int>(height * 100.0f));
  const bool newBest = cm > best;
  if (newBest) best = cm;
  int& record = *kind.record;
  const int ahead = cm - record;
  // With a record of 100, a first 40 is reported as below the record, a repeated 40 gives none,
  // exactly 100 gives none, and 101 is a new record.
  if (ahead < 0) return newBest ? Reading::belowRecord : Reading::none;
  if (ahead == 0) return Reading::none;
  record = cm;
  // Reached only by a new record, so matching an old record above the threshold does not unlock
  // anything.
  if (record >= kind.threshold) achievementReporter().unlockAchievement(kind.achievement);
  return Reading::record;
}

std::string LowriderGauge::textFor(Reading reading, const LowriderMeasure& kind, int cm) {
  if (reading == Reading::none) return {};
  return kind.text(reading == Reading::record, cm);
}

void LowriderGauge::measure(float height, const LowriderMeasure& kind, SplashText* popup) {
  int cm = 0;
  const Reading reading = read(height, kind, cm);
  // Returning here leaves the pop-up showing the last reported height.
  if (reading == Reading::none) return;
  const bool record = reading == Reading::record;
  popup->pulsing = record;
  popup->holdLength = record ? kRecordHold : kHeightHold;
  // Only a hidden pop-up restarts its appearing phase; a visible one just takes the new text, so a
  // climbing height does not restart it at each centimetre.
  if (popup->textNode && !popup->textNode->isVisible()) {
    popup->state = SplashText::kAppearing;
    popup->t = 0.0f;
  }
  popup->show(textFor(reading, kind, cm).c_str(), false, true, 0.75f);
  // The label follows the marker, which step() has already moved to this height.
  const b2Vec2 at = markerBody ? markerBody->GetPosition() : b2Vec2(0.0f, 0.0f);
  popup->setPosition(CCPoint(at.x, at.y + kind.labelOffset));
}
