// The junkyard: the crane's car that swings and drops once with one crash
// (silently with the sound off), the shed whose walls stop barrels while its
// ramp lets them through, the wreck piles by index, and wreck parts that
// break off, turn into debris, come to the front and fade, with the crash
// sounds' cooldown; the tractor's exhaust that bends and snaps; teardown.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "objects/JunkyardBuilding.h"
#include "objects/JunkyardCrane.h"
#include "objects/WreckedCar.h"
#include "objects/WreckedCarPile.h"
#include "site_support.h"

using namespace cocos2d;

namespace {

class JunkyardTest : public site_test::SiteWorld {
 protected:
  JunkyardCrane* crane(float x = 0.0f, float y = 0.0f) {
    return keep(JunkyardCrane::create(nullptr, physics.get(), nullptr, 2, x, y, x + 20.0f, y), -1);
  }
  WreckedCar* wreck(int variant, bool fixed, float x = 0.0f, float y = 0.0f) {
    WreckedCar* w = WreckedCar::create(root, CCPoint(x, y), physics.get(), physics->world, 0, fixed, variant, 0);
    wrecks.push_back(w);
    return w;
  }
  void TearDown() override {
    for (WreckedCar* w : wrecks) delete w;
    wrecks.clear();
    SiteWorld::TearDown();
  }
  std::vector<WreckedCar*> wrecks;
};

TEST_F(JunkyardTest, CraneCarSwingsWithoutDroppingWhenLeftAlone) {
  JunkyardCrane* c = crane();
  ASSERT_NE(c, nullptr);
  b2Body* car = c->getCarBody();
  EXPECT_NEAR(car->GetPosition().x, 17.4f, 1e-4f);
  EXPECT_NEAR(car->GetPosition().y, 3.7f, 1e-4f);
  EXPECT_EQ(c->getType(), 8192);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(car), &c->getCarObject());
  EXPECT_EQ(c->getCarObject().getType(), 8192);
  EXPECT_EQ(car->GetFixtureList()->GetFilterData().categoryBits, 0x2000);
  EXPECT_EQ(car->GetFixtureList()->GetFilterData().maskBits, 0x0078);
  EXPECT_NEAR(c->getHookRope()->GetLength(), 7.0f, 1e-4f);
  float leftmost = car->GetPosition().x, rightmost = leftmost;
  for (int i = 0; i < 60 * 20; ++i) {
    step();
    leftmost = std::min(leftmost, car->GetPosition().x);
    rightmost = std::max(rightmost, car->GetPosition().x);
    ASSERT_FALSE(c->hasDropped()) << "dropped on its own at step " << i;
  }
  EXPECT_GT(rightmost - leftmost, 0.3f) << "the push sets it swinging";
  EXPECT_TRUE(played().empty());
  EXPECT_TRUE(everyBodyFinite());
  // The rope pictures follow without being stretched.
  const b2Vec2 a = c->getHookRope()->GetAnchorA(), b = c->getHookRope()->GetAnchorB();
  EXPECT_NEAR(c->getHookRopeSprite()->getRotation(), -90.0f - std::atan2(b.y - a.y, b.x - a.x) * 57.29578f, 1e-3f);
  EXPECT_NEAR(c->getHookRopeSprite()->getScaleY(), 0.22f, 1e-6f);
}

// Pulls the swinging hook down by `stretch` beyond the rope's length, as a
// hard hit on the car would, and lets the crane look.
void stretchHookRope(JunkyardCrane* c, float stretch) {
  b2Body* hook = c->getHookRope()->GetBodyB();
  const b2Vec2 top = c->getHookRope()->GetBodyA()->GetWorldCenter();
  hook->SetTransform(b2Vec2(top.x, top.y - JunkyardCrane::kHookRopeLength - stretch), 0.0f);
  c->physicsStep(PhysicsWorld::kStepTime);
}

TEST_F(JunkyardTest, ARopeStretchedPastATenthDropsTheCarOnceWithOneCrash) {
  JunkyardCrane* c = crane();
  ground(0.0f);
  step(20);
  stretchHookRope(c, 0.09f);
  EXPECT_FALSE(c->hasDropped()) << "within a tenth it holds";
  stretchHookRope(c, 0.12f);
  ASSERT_TRUE(c->hasDropped());
  EXPECT_EQ(played(), std::vector<std::string>{"audio/crash02.ogg"});
  const auto plays = calls(CocosDenshion::AudioCallKind::PlayEffect);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(calls(CocosDenshion::AudioCallKind::PreloadEffect).size(), 1u);
  step(120);
  EXPECT_LT(c->getCarBody()->GetPosition().y, 2.0f) << "the car fell";
  // Stretching the rope again later plays nothing more.
  stretchHookRope(c, 0.5f);
  step(5);
  EXPECT_EQ(played().size(), 1u);
  EXPECT_TRUE(everyBodyFinite());
}

TEST_F(JunkyardTest, WithTheSoundOffTheCarDropsSilently) {
  soundEnabled = false;
  JunkyardCrane* c = crane();
  stretchHookRope(c, 0.2f);
  EXPECT_TRUE(c->hasDropped());
  EXPECT_TRUE(CocosDenshion::AudioTestSeam::recordedCalls().empty()) << "not even a preload";
}

TEST_F(JunkyardTest, ShedWallsStopBarrelsButItsRampDoesNot) {
  JunkyardBuilding* b = keep(JunkyardBuilding::create(nullptr, physics.get(), 5, nullptr, 5, 0.0f, 0.0f, 20.0f, 0.0f));
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->getMiddleX(), 10.0f);
  ASSERT_EQ(b->getBarrels().size(), 6u);
  EXPECT_NEAR(b->getBarrels()[5]->GetPosition().x, 17.0f, 1e-4f);
  EXPECT_NEAR(b->getBarrels()[5]->GetPosition().y, 2.86f, 1e-4f);
  int walls = 0, ramps = 0;
  for (const b2Fixture* f = b->getBody()->GetFixtureList(); f; f = f->GetNext()) {
    const uint16_t mask = f->GetFilterData().maskBits;
    if (mask == 0x1028) ++walls;
    if (mask == 0x0028) ++ramps;
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x40);
  }
  EXPECT_EQ(walls, 2);
  EXPECT_EQ(ramps, 1);
  // The barrels come to rest on the yard strip, beside the wall.
  step(120);
  for (b2Body* barrel : b->getBarrels()) EXPECT_GT(barrel->GetPosition().y, 0.4f);
  // One dropped on the ramp falls through it; one dropped on the roof stays there.
  auto drop = [&](float x, float y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.55f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 0.2f;
    fixture.filter.categoryBits = JunkyardBuilding::kBarrelCategory;
    fixture.filter.maskBits = JunkyardBuilding::kBarrelMask;
    body->CreateFixture(&fixture);
    return body;
  };
  b2Body* onRamp = drop(1.5f, 4.0f);
  b2Body* onRoof = drop(10.0f, 6.5f);
  step(90);
  EXPECT_LT(onRamp->GetPosition().y, 0.0f) << "the ramp does not meet barrels";
  EXPECT_NEAR(onRoof->GetPosition().y, 4.7f + 0.1f + 0.55f, 0.1f);
  physics->world->DestroyBody(onRamp);
  physics->world->DestroyBody(onRoof);
  EXPECT_EQ(bodies(), 7) << "the shed and its six barrels";
  b->retain();
  b->removeFromParentAndCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();  // the test's own reference is the last
  CCPoolManager::sharedPoolManager()->push();
  b->release();
  EXPECT_EQ(bodies(), 0);
}

TEST_F(JunkyardTest, PileLayoutByIndex) {
  // Index 0: junk car, police car, tractor below; police car, tractor on top.
  WreckedCarPile* pile = keep(WreckedCarPile::create(nullptr, physics.get(), 0, nullptr, 0, 100.0f, 2.0f, 120.0f, 2.0f));
  ASSERT_NE(pile, nullptr);
  const auto& w = pile->getWrecks();
  ASSERT_EQ(w.size(), 5u);
  const int variants[] = {2, 0, 1, 0, 1};
  const float xs[] = {104.45f, 110.45f, 116.45f, 107.45f, 113.45f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w[i]->getVariant(), variants[i]);
    EXPECT_EQ(w[i]->isFixed(), i < 3);
    EXPECT_EQ(w[i]->getChassis()->GetType(), i < 3 ? b2_staticBody : b2_dynamicBody);
    EXPECT_NEAR(w[i]->getChassis()->GetPosition().x, xs[i], 1e-4f);
    EXPECT_NEAR(w[i]->getChassis()->GetPosition().y, i < 3 ? 2.5f : 5.0f, 1e-4f);
    EXPECT_EQ(w[i]->getChassisSprite()->getParent(), pile) << "pictures are the pile's";
  }
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(WreckedCarPile::bottomVariant(n, 0), (n + 2) % 3);
    EXPECT_EQ(WreckedCarPile::topVariant(n, 1), (n + 5) % 2);
  }
  // Fixed wrecks have no loose parts (a fixed tractor keeps its exhaust record, bodiless).
  EXPECT_TRUE(w[1]->getParts().empty());
  ASSERT_EQ(w[2]->getParts().size(), 1u);
  EXPECT_EQ(w[2]->getParts()[0]->body, nullptr);
  EXPECT_EQ(w[3]->getParts().size(), 3u);
  ASSERT_EQ(w[4]->getParts().size(), 1u);
  EXPECT_NE(w[4]->getParts()[0]->body, nullptr);
  EXPECT_EQ(bodies(), 3 + 4 + 2) << "five chassis, three police-car parts, an exhaust";
  step(60);
  EXPECT_TRUE(everyBodyFinite());
  pile->retain();
  pile->removeFromParentAndCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();  // the test's own reference is the last
  CCPoolManager::sharedPoolManager()->push();
  pile->release();
  EXPECT_EQ(bodies(), 0) << "chassis and parts all go";
  EXPECT_EQ(joints(), 0);
  EXPECT_EQ(listedSprites(), 0);
}

TEST_F(JunkyardTest, VariantsBuildTheirChassisAndParts) {
  WreckedCar* police = wreck(WreckedCar::kPoliceCar, false, 0.0f);
  ASSERT_EQ(police->getParts().size(), 3u);
  EXPECT_EQ(police->getParts()[0], &police->getRoof());
  EXPECT_EQ(police->getRoof().sound, "audio/crash03.ogg");
  EXPECT_EQ(police->getLamp().sound, "audio/crash01.ogg");
  EXPECT_EQ(police->getFrontDoor().sound, "audio/crash03.ogg");
  EXPECT_TRUE(police->getRoof().body->IsBullet());
  EXPECT_FALSE(police->getFrontDoor().body->IsBullet());
  for (WreckedCarPart* p : police->getParts()) {
    EXPECT_NE(p->joint, nullptr);
    EXPECT_EQ(p->joint->GetType(), e_weldJoint);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(p->body), static_cast<PhysicsObject*>(police));
  }
  EXPECT_EQ(police->getType(), 8192);
  EXPECT_EQ(police->getSubtype(), 2);
  EXPECT_EQ(police->getBrokenFilter().categoryBits, 0x0800);
  EXPECT_EQ(police->getBrokenFilter().maskBits, 0x2178);
  const b2Filter chassis = police->getChassis()->GetFixtureList()->GetFilterData();
  EXPECT_EQ(chassis.categoryBits, 0x40);
  EXPECT_EQ(chassis.maskBits, 0x2178);
  EXPECT_FLOAT_EQ(police->getChassis()->GetFixtureList()->GetFriction(), 20.0f);

  WreckedCar* junk = wreck(WreckedCar::kJunkCar, false, 20.0f);
  EXPECT_TRUE(junk->getParts().empty());
  WreckedCar* bus = wreck(WreckedCar::kTouristBus, false, 40.0f);
  EXPECT_NEAR(bus->getChassis()->GetAngle(), 1.5707964f, 1e-6f);
  EXPECT_FLOAT_EQ(bus->getChassisSprite()->offset.y, -20.0f);
  WreckedCar* tractor = wreck(WreckedCar::kTractor, false, 60.0f);
  ASSERT_EQ(tractor->getParts().size(), 1u);
  EXPECT_EQ(tractor->getExhaust().joint->GetType(), e_revoluteJoint);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(tractor->getExhaust().body), nullptr);
  int pieces = 0;
  for (b2Fixture* f = tractor->getChassis()->GetFixtureList(); f; f = f->GetNext()) ++pieces;
  EXPECT_EQ(pieces, 2) << "both outlines were accepted";
  // Every picture is listed in the world.
  EXPECT_EQ(listedSprites(), 4 + 1 + 1 + 2);
  // A variant outside 0..3 builds nothing.
  const int before = bodies();
  WreckedCar* none = wreck(7, false, 80.0f);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->getChassis(), nullptr);
  EXPECT_EQ(bodies(), before);
}

TEST_F(JunkyardTest, AHitPartBreaksOffComesToTheFrontAndFadesAway) {
  WreckedCar* police = wreck(WreckedCar::kPoliceCar, true);  // fixed: no parts at all
  police->markPartHit(police->getChassis());
  step();
  EXPECT_TRUE(played().empty());

  WreckedCar* w = wreck(WreckedCar::kPoliceCar, false, 30.0f);
  WreckedCarPart& lamp = w->getLamp();
  b2Body* lampBody = lamp.body;
  w->markPartHit(w->getChassis());  // the chassis is no part
  EXPECT_FALSE(lamp.hit);
  w->markPartHit(lampBody);
  EXPECT_TRUE(lamp.hit);
  const int jointsBefore = joints();
  step();
  EXPECT_EQ(lamp.joint, nullptr);
  EXPECT_EQ(joints(), jointsBefore - 1);
  EXPECT_EQ(lampBody->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_EQ(lamp.sprite->getZOrder(), 2);
  EXPECT_EQ(played(), std::vector<std::string>{"audio/crash01.ogg"});
  EXPECT_NEAR(lamp.fade, 6.0f - 1.0f / 60.0f, 1e-4f);
  // A hit on a part already broken is ignored.
  lamp.hit = false;
  w->markPartHit(lampBody);
  EXPECT_FALSE(lamp.hit);
  // Fading: half-visible in its last two seconds, then gone.
  step(60 * 5);
  EXPECT_NE(lamp.body, nullptr);
  EXPECT_LT(lamp.sprite->getOpacity(), 128);
  EXPECT_GT(lamp.sprite->getOpacity(), 0);
  const int bodiesBefore = bodies();
  const int spritesBefore = listedSprites();
  step(60);
  EXPECT_EQ(lamp.body, nullptr);
  EXPECT_EQ(bodies(), bodiesBefore - 1);
  // Its picture let go of the body before it was destroyed, left the
  // world's list and stays hidden where the part was last seen.
  EXPECT_EQ(lamp.sprite->body, nullptr);
  EXPECT_EQ(listedSprites(), spritesBefore - 1);
  EXPECT_FALSE(lamp.sprite->isVisible());
  step(10);  // the world steps on without the part
  EXPECT_TRUE(everyBodyFinite());
}

TEST_F(JunkyardTest, CrashSoundsWaitForTheHeavyPartsCooldown) {
  WreckedCar* w = wreck(WreckedCar::kPoliceCar, false);
  w->markPartHit(w->getRoof().body);
  step();
  EXPECT_EQ(played(), std::vector<std::string>{"audio/crash03.ogg"});
  EXPECT_GT(w->getSoundCooldown(), 0.9f);
  // The door within the second breaks silently.
  w->markPartHit(w->getFrontDoor().body);
  step();
  EXPECT_EQ(w->getFrontDoor().joint, nullptr);
  EXPECT_EQ(played().size(), 1u);
  // After the second the lamp plays, stopping the crash before it.
  step(60);
  w->markPartHit(w->getLamp().body);
  step();
  EXPECT_EQ(played(), (std::vector<std::string>{"audio/crash03.ogg", "audio/crash01.ogg"}));
  EXPECT_EQ(calls(CocosDenshion::AudioCallKind::StopEffect).size(), 1u);

  // A lamp does not start the cooldown: the next part plays at once.
  CocosDenshion::AudioTestSeam::clearRecordedCalls();
  WreckedCar* v = wreck(WreckedCar::kPoliceCar, false, 30.0f);
  v->markPartHit(v->getLamp().body);
  step();
  v->markPartHit(v->getRoof().body);
  step();
  EXPECT_EQ(played(), (std::vector<std::string>{"audio/crash01.ogg", "audio/crash03.ogg"}));
  EXPECT_EQ(calls(CocosDenshion::AudioCallKind::StopEffect).size(), 1u);
}

// Turns the exhaust about its hinge to `angle` (as a knock would) and lets
// the wreck look.
void bendExhaust(WreckedCar* w, float angle) {
  WreckedCarPart& exhaust = w->getExhaust();
  auto* hinge = static_cast<b2RevoluteJoint*>(exhaust.joint);
  const b2Vec2 pivot = hinge->GetAnchorA();
  const float turn = w->getChassis()->GetAngle() + angle;
  const b2Vec2 arm = b2Mul(b2Rot(turn), exhaust.body->GetLocalPoint(pivot));
  exhaust.body->SetTransform(pivot - arm, turn);
  w->physicsStep(PhysicsWorld::kStepTime);
}

TEST_F(JunkyardTest, TractorExhaustBendsAndThenSnaps) {
  WreckedCar* t = wreck(WreckedCar::kTractor, true);
  EXPECT_EQ(t->getExhaust().body, nullptr) << "a fixed tractor has no exhaust";
  WreckedCar* w = wreck(WreckedCar::kTractor, false, 50.0f);
  WreckedCarPart& exhaust = w->getExhaust();
  auto* hinge = static_cast<b2RevoluteJoint*>(exhaust.joint);
  ASSERT_NE(hinge, nullptr);
  EXPECT_TRUE(hinge->IsLimitEnabled());
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.0f);
  step(90);  // well past its first second
  // Bent to 0.2 and let go: the limit keeps it there.
  bendExhaust(w, 0.2f);
  EXPECT_EQ(exhaust.joint, hinge);
  EXPECT_NEAR(hinge->GetUpperLimit(), 0.2f, 1e-3f);
  EXPECT_NEAR(hinge->GetLowerLimit(), 0.0f, 1e-3f);
  bendExhaust(w, -0.1f);
  EXPECT_NEAR(hinge->GetLowerLimit(), -0.1f, 1e-3f);
  EXPECT_NEAR(hinge->GetUpperLimit(), 0.2f, 1e-3f) << "both bends are kept";
  EXPECT_TRUE(played().empty());
  // Past 0.3 it snaps off with a crash, turns into debris and fades for six seconds.
  bendExhaust(w, 0.31f);
  EXPECT_EQ(exhaust.joint, nullptr);
  EXPECT_EQ(played(), std::vector<std::string>{"audio/crash01.ogg"});
  EXPECT_EQ(exhaust.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_NEAR(exhaust.fade, 6.0f - 1.0f / 60.0f, 1e-4f);  // the countdown starts in the same step
  step(60 * 6 + 5);
  EXPECT_EQ(exhaust.body, nullptr);
  EXPECT_TRUE(everyBodyFinite());
}

TEST_F(JunkyardTest, AnExhaustSnappedInTheFirstSecondIsGoneASecondLater) {
  WreckedCar* w = wreck(WreckedCar::kTractor, false);
  WreckedCarPart& exhaust = w->getExhaust();
  bendExhaust(w, -0.35f);
  ASSERT_EQ(exhaust.joint, nullptr);
  EXPECT_NEAR(exhaust.fade, 1.0f - 1.0f / 60.0f, 1e-4f);
  step();
  EXPECT_NEAR(exhaust.sprite->getOpacity(), 125, 3) << "half visible at once";
  step(60);
  EXPECT_EQ(exhaust.body, nullptr);
}

TEST_F(JunkyardTest, AWreckDeletedMidFadeLeavesNothingBehind) {
  WreckedCar* w = wreck(WreckedCar::kPoliceCar, false);
  w->markPartHit(w->getRoof().body);
  step(30);
  wrecks.clear();
  delete w;
  EXPECT_EQ(bodies(), 0);
  EXPECT_EQ(joints(), 0);
  EXPECT_EQ(listedSprites(), 0);
  step(5);
}

}  // namespace
