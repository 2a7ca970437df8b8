// The north pole's three sections: the sign, the rooftops row the stage
// grows building by building (counts, places, the first-section pair,
// trigger chimneys, the ground after it), the workshop's presents leaving
// one a frame and going with it, and the low-resolution tier without its
// own art.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/Building.h"
#include "objects/Present.h"
#include "objects/SpecialSectionCreators.h"
#include "objects/TriggerField.h"
#include "objects/northpole/NorthpoleField.h"
#include "objects/northpole/NorthpoleRooftops.h"
#include "objects/northpole/NorthpoleWorkshop.h"
#include "world/stages/SpecialStages.h"

using namespace cocos2d;

namespace {

// Builds north pole sections in a real physics world and checks the nodes, bodies and counts they
// produce, both through their own create calls and through StageNorthpole. Each test gets a pixel
// harness, a world with downward gravity and a retained parent node that the sections attach to.
// Sections taken off the parent may still be held by the autorelease pool, so a test drains it
// before comparing the body count with bodiesBefore. Rows grow through height queries on the
// stage, while the workshop sheds its presents through preFrameUpdate. Teardown lets the nodes go
// before the world that holds their bodies.
class NorthpoleTest : public ::testing::Test {
 protected:
  // A skip returns from here early, before the sound flag is saved, the pool pushed or the parent
  // made. The order therefore matters: whatever TearDown undoes must come after the harness check.
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    soundEnabled = false;
    // A pool of the test's own collects the autoreleased nodes, so popping it frees them at a
    // chosen moment instead of at the end of some frame.
    CCPoolManager::sharedPoolManager()->push();
    registerSpecialSectionCreators();  // the level objects make the sections
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    parent = CCNode::create();
    // create returns an autoreleased node. Without this retain the first drainPool would free the
    // parent while the test still uses it; TearDown has the matching release.
    parent->retain();
    // Taken before any section exists, so later checks measure only what the sections added,
    // whatever the world itself starts with.
    bodiesBefore = physics->world->GetBodyCount();
  }
  // GoogleTest calls this even after SetUp has skipped, hence the same harness check first.
  // Children, parent and pool go before physics.reset(), so nodes that own bodies are destroyed
  // while their world still exists.
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    parent->removeAllChildrenWithCleanup(true);
    parent->release();
    CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
  }
  // Empties the autorelease pool: what only the pool kept is freed.
  static void drainPool() {
    // The pop releases what the pool holds, and the push puts a fresh pool in its place so that
    // the pop in TearDown still has its partner.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  // Picks direct children by dynamic_cast, so subclasses of T count too and grandchildren do not.
  // The pointers are not retained and are good only while the node keeps its children.
  template <class T>
  std::vector<T*> childrenOf(CCNode* node) {
    std::vector<T*> out;
    // cocos2d-x makes the child array with the first child, so a node that never had one returns
    // null here.
    if (!node->getChildren()) return out;
    for (unsigned i = 0; i < node->getChildren()->count(); ++i)
      if (auto* t = dynamic_cast<T*>(node->getChildren()->objectAtIndex(i))) out.push_back(t);
    return out;
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  CCNode* parent = nullptr;
  int bodiesBefore = 0;
  bool savedSound = false;
};

TEST_F(NorthpoleTest, SignFieldStandsTheSignInTheMiddle) {
  NorthpoleField* field =
      NorthpoleField::create(parent, physics.get(), nullptr, nullptr, 2, CCPoint(100, 5), CCPoint(120, 9));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getParent(), parent);
  EXPECT_EQ(field->getZOrder(), -1);
  EXPECT_EQ(field->getPosition(), CCPoint(0, 0));
  // Halfway between the two ends: (100 + 120) / 2 = 110.
  EXPECT_FLOAT_EQ(field->middleX, 110.0f);
  EXPECT_EQ(field->getStartPoint(), CCPoint(100, 5));
  EXPECT_EQ(field->getEndPoint(), CCPoint(120, 9));
  ASSERT_NE(field->sign, nullptr) << "sign-northpole.png missing";
  EXPECT_EQ(field->sign->getParent(), field);
  EXPECT_NEAR(field->sign->getPosition().x, 110.0f, 1e-4f);
  EXPECT_NEAR(field->sign->getPosition().y, 7.9f, 1e-4f);
  EXPECT_FLOAT_EQ(field->sign->getScale(), 0.04f);
  // Standing on the road: the picture's foot reaches the ground.
  const CCRect box = field->sign->boundingBox();
  // The ends differ in height, 5 and 9, so a foot near 5 shows that the sign stands at the start's
  // level and not at the mean of 7.
  EXPECT_NEAR(box.getMinY(), 5.0f, 0.3f);
  // Rules out an empty or tiny picture, which could also have its foot in the right place.
  EXPECT_GT(box.size.height, 4.0f);
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore) << "a field has no bodies";
}

TEST_F(NorthpoleTest, RooftopsPlanTheirBuildingsByWidth) {
  // The counts agree with whole steps of 24 in the width less 10. For 100 that is 90 / 24 = 3.75,
  // so 3; 34 gives exactly 1 and 33.9 just misses it. A width of 5 goes below zero and must still
  // plan 0, not a negative count.
  const struct { float width; int planned; } cases[] = {
      {100.0f, 3}, {76.0f, 2}, {124.0f, 4}, {34.0f, 1}, {33.9f, 0}, {10.0f, 0}, {5.0f, 0}};
  for (const auto& c : cases) {
    NorthpoleRooftops* r = NorthpoleRooftops::create(parent, physics.get(), nullptr, nullptr, 1, false,
                                                     CCPoint(200, 3), CCPoint(200 + c.width, 40));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->buildingCount, c.planned) << c.width;
    EXPECT_EQ(r->buildings.size(), 1u) << "the row starts with one building";
    r->removeFromParentAndCleanup(true);
  }
  // A row cannot be made without a physics world: create must return null, which callers have to
  // check.
  EXPECT_EQ(NorthpoleRooftops::create(parent, nullptr, nullptr, nullptr, 1, false, CCPoint(0, 0), CCPoint(100, 0)),
            nullptr);
}

TEST_F(NorthpoleTest, RooftopsRampFirstBuildingAndTheRoadOverThem) {
  NorthpoleRooftops* r =
      NorthpoleRooftops::create(parent, physics.get(), nullptr, nullptr, 1, false, CCPoint(200, 3), CCPoint(300, 40));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getParent(), parent);
  EXPECT_EQ(r->getZOrder(), 4);
  EXPECT_FLOAT_EQ(r->getHeightAt(250.0f), 4.0f);
  EXPECT_FLOAT_EQ(r->getGroundOffset(), -10.0f);

  // The ramp: a static wedge rising to the right, 3.7 after the start.
  ASSERT_NE(r->rampBody, nullptr);
  EXPECT_EQ(r->rampBody->GetType(), b2_staticBody);
  EXPECT_NEAR(r->rampBody->GetPosition().x, 204.2f, 1e-4f);
  // The row's base level is 0.2 below the start point: 3 - 0.2 = 2.8. The building heights below
  // are measured from the same 2.8.
  EXPECT_NEAR(r->rampBody->GetPosition().y, 2.8f, 1e-4f);
  const b2Fixture* ramp = r->rampBody->GetFixtureList();
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(ramp->GetFilterData().categoryBits, 0x40);
  // Box2D by default lets two fixtures collide only if each one's mask accepts the other's
  // category, so both values have to match for the ramp to be felt.
  EXPECT_EQ(ramp->GetFilterData().maskBits, 0x1028);
  EXPECT_FLOAT_EQ(ramp->GetFriction(), 0.5f);
  const auto* wedge = static_cast<const b2PolygonShape*>(ramp->GetShape());
  // Stops the test before index 3 is read from a polygon with fewer corners. The vertices are in
  // the body's own coordinates, not the world's.
  ASSERT_EQ(wedge->m_count, 4);
  EXPECT_FLOAT_EQ(wedge->m_vertices[3].x, 1.405f);
  EXPECT_FLOAT_EQ(wedge->m_vertices[3].y, 1.754f);
  PhysicsObject* identity = b2compat::getUserData<PhysicsObject>(r->rampBody);
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->getType(), 64);
  EXPECT_EQ(identity->getSubtype(), 0);
  EXPECT_EQ(identity->physicsWorld, nullptr);
  ASSERT_NE(r->rampSprite, nullptr);
  EXPECT_FLOAT_EQ(r->rampSprite->getScale(), 0.03f);
  EXPECT_EQ(r->rampSprite->getZOrder(), -1);

  // The first building: 23 x 15 from 5.5 after the start, 16.2 below it, with a trigger chimney.
  ASSERT_EQ(r->buildings.size(), 1u);
  Building* b = r->buildings[0];
  EXPECT_EQ(b->getParent(), r);
  EXPECT_FLOAT_EQ(b->getWidth(), 23.0f);
  EXPECT_FLOAT_EQ(b->getHeight(), 15.0f);
  // The left edge is 200 + 5.5 = 205.5, and half the width of 23 brings the centre to 217.
  EXPECT_NEAR(b->getCentreX(), 205.5f + 11.5f, 1e-4f);
  // The building's foot is at 2.8 - 16 = -13.2; half the height of 15 puts the centre at -5.7.
  EXPECT_NEAR(b->getCentreY(), 2.8f - 16.0f + 7.5f, 1e-4f);
  ASSERT_TRUE(b->hasTriggerChimney());
  ASSERT_NE(b->getTrigger(), nullptr);
  EXPECT_NEAR(b->getTrigger()->getBody()->GetPosition().x, 216.5f, 1e-4f);
  EXPECT_NEAR(b->getTrigger()->getBody()->GetPosition().y, 2.8f - 16.0f + 18.0f, 1e-4f);
  // One step of 24 from the first left edge, 205.5 + 24. As a building is 23 wide, neighbours
  // stand 1 apart.
  EXPECT_FLOAT_EQ(r->nextBuildingX, 229.5f);

  // Every frame reaches the buildings (their chimney smoke follows).
  r->preFrameUpdate(1.0 / 60.0);

  // The component takes the ramp with it; the buildings go with the node tree.
  r->removeFromParentAndCleanup(true);
  // Removal drops the parent's reference only. The bodies go when the last reference does, so the
  // count below would be too early without this.
  drainPool();
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore);
}

// The stage grows the row as the terrain asks for heights over its start:
// at 3, 6 and 9 in, while the plan has room.
TEST_F(NorthpoleTest, StageAddsThePlannedBuildingsTwentyFourApart) {
  // The plan includes the building the row starts with. Length 124 plans 4, so the three growth
  // points add 3 to the first; length 76 plans 2, so only one of them adds anything.
  const struct { int section; float length; size_t buildings; } cases[] = {
      {1, 100.0f, 3}, {8, 124.0f, 4}, {15, 76.0f, 2}};
  for (const auto& c : cases) {
    StageNorthpole pole;
    ASSERT_FLOAT_EQ(pole.getSectionLength(c.section), c.length);
    const CCPoint start(400, 6), end(400 + c.length, 30);
    // The stage has to make the row before it is asked for heights: the height call names only a
    // position and a section, so the stage itself must remember which row to grow.
    GameComponent* made = pole.createSpecialObject(parent, physics.get(), nullptr, start, end, nullptr, c.section);
    auto* r = dynamic_cast<NorthpoleRooftops*>(made);
    ASSERT_NE(r, nullptr) << c.section;
    // The terrain asks every half unit, and pick-ups ask again.
    for (int pass = 0; pass < 2; ++pass)
      for (float x = start.x; x < end.x; x += 0.5f) pole.getSpecialObjectHeight(x, c.section);
    // The second pass crossed the same growth points again, so an equal count also shows that
    // repeated queries add no extra buildings.
    ASSERT_EQ(r->buildings.size(), c.buildings) << c.section;
    for (size_t i = 0; i < r->buildings.size(); ++i) {
      // For the longest row the left edges are 405.5, 429.5, 453.5 and 477.5.
      EXPECT_NEAR(r->buildings[i]->getStartPoint().x, 405.5f + 24.0f * static_cast<float>(i), 1e-3f) << i;
      EXPECT_TRUE(r->buildings[i]->hasTriggerChimney()) << i;
      EXPECT_EQ(r->buildings[i]->getParent(), r);
    }
    // Past the ramp the ground lies 10 below the road after the section.
    EXPECT_FLOAT_EQ(pole.getSpecialObjectHeight(start.x + 20.0f, c.section), 20.0f);
    r->removeFromParentAndCleanup(true);
  }
  // A short row keeps only the first building, however often it is asked.
  StageNorthpole pole;
  // A length of 30 is below the 34 needed to plan one building, yet the queries do pass 3, 6 and
  // 9. The plan of 0 is what holds the row back.
  auto* r = dynamic_cast<NorthpoleRooftops*>(
      pole.createSpecialObject(parent, physics.get(), nullptr, CCPoint(0, 0), CCPoint(30, 0), nullptr, 1));
  ASSERT_NE(r, nullptr);
  for (float x = 0.0f; x < 30.0f; x += 0.5f) pole.getSpecialObjectHeight(x, 1);
  EXPECT_EQ(r->buildingCount, 0);
  EXPECT_EQ(r->buildings.size(), 1u);
}

// The pair shares one place, so it must move nextBuildingX on by a single step: 55.5 + 24 = 79.5.
// Two steps would leave a gap before the third building, which addBuilding puts exactly there.
TEST_F(NorthpoleTest, FirstSectionRowStandsTwoBuildingsInOnePlace) {
  NorthpoleRooftops* r =
      NorthpoleRooftops::create(parent, physics.get(), nullptr, nullptr, 0, true, CCPoint(50, 2), CCPoint(150, 2));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->buildings.size(), 2u);
  EXPECT_FALSE(r->buildings[0]->hasTriggerChimney()) << "the plain one below";
  EXPECT_TRUE(r->buildings[1]->hasTriggerChimney());
  EXPECT_FLOAT_EQ(r->buildings[0]->getStartPoint().x, r->buildings[1]->getStartPoint().x);
  EXPECT_FLOAT_EQ(r->buildings[0]->getCentreY(), r->buildings[1]->getCentreY());
  EXPECT_FLOAT_EQ(r->nextBuildingX, 55.5f + 24.0f);
  r->addBuilding();
  ASSERT_EQ(r->buildings.size(), 3u);
  EXPECT_NEAR(r->buildings[2]->getStartPoint().x, 79.5f, 1e-4f);

  // The stage's section 0 makes such a row and takes it away at once, then the workshop.
  StageNorthpole pole;
  // The row made above is still attached, so the parent is not empty and the check below has to
  // compare with this count.
  const int children = static_cast<int>(parent->getChildrenCount());
  GameComponent* first = pole.createSpecialObject(parent, physics.get(), nullptr, CCPoint(300, 2), CCPoint(317, 2),
                                                  nullptr, 0);
  EXPECT_NE(dynamic_cast<NorthpoleWorkshop*>(first), nullptr);
  EXPECT_TRUE(childrenOf<NorthpoleRooftops>(parent).size() == 1u) << "only the row made above";
  // Only growth is checked, because the workshop hangs its front picture and presents on the
  // parent as well as itself.
  EXPECT_GT(static_cast<int>(parent->getChildrenCount()), children);
}

TEST_F(NorthpoleTest, WorkshopShelvesFourPresentsAndDrawsTwoLayers) {
  NorthpoleWorkshop* w =
      NorthpoleWorkshop::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(100, 4), CCPoint(117, 4));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getParent(), parent);
  EXPECT_EQ(w->getZOrder(), -1);
  EXPECT_FLOAT_EQ(w->middleX, 108.5f);
  // The workshop's base level, 0.1 below the start's 4. The sprites, presents and shelf are all
  // placed from it.
  const float y = 3.9f;

  ASSERT_NE(w->backSprite, nullptr) << "workshop-in.png missing";
  EXPECT_EQ(w->backSprite->getParent(), w);
  EXPECT_FLOAT_EQ(w->backSprite->getScale(), 0.28f);
  EXPECT_NEAR(w->backSprite->getPosition().y, y + 4.0f, 1e-4f);
  ASSERT_NE(w->frontSprite, nullptr) << "workshop-out.png missing";
  // The front picture is a sibling of the workshop, not a child, so its order of 10 counts among
  // the parent's children. It also means that removing the workshop does not remove the picture by
  // itself.
  EXPECT_EQ(w->frontSprite->getParent(), parent);
  EXPECT_EQ(w->frontSprite->getZOrder(), 10);
  EXPECT_FLOAT_EQ(w->frontSprite->getScale(), 0.04f);
  // The two layers cover the same area.
  const CCRect back = w->backSprite->boundingBox(), front = w->frontSprite->boundingBox();
  // The scales differ sevenfold, 0.28 against 0.04, so the sizes agree only if the front picture
  // has about seven times the pixels each way. Changing one picture or scale alone pulls the
  // layers apart.
  EXPECT_NEAR(back.size.width, front.size.width, 0.05f);
  EXPECT_NEAR(back.size.height, front.size.height, 0.05f);

  ASSERT_EQ(w->presents.size(), 4u);
  for (int j = 0; j < 4; ++j) {
    Present* p = w->presents[j];
    EXPECT_EQ(p->getParent(), parent);
    EXPECT_NEAR(p->getBody()->GetPosition().x, 107.5f, 1e-4f);
    // The stack starts 1 above the base and climbs by 0.5: 4.9, 5.4, 5.9 and 6.4.
    EXPECT_NEAR(p->getBody()->GetPosition().y, y + 1.0f + 0.5f * static_cast<float>(j), 1e-4f);
    EXPECT_FLOAT_EQ(p->getLifetime(), 30.0f);
    EXPECT_TRUE(physics->sprites.contains(p->getSprite()));
  }
  ASSERT_NE(w->shelfBody, nullptr);
  // A kinematic body is not pushed by contacts or gravity, so the shelf keeps its place under the
  // boxes.
  EXPECT_EQ(w->shelfBody->GetType(), b2_kinematicBody);
  EXPECT_NEAR(w->shelfBody->GetPosition().x, 109.0f, 1e-4f);
  EXPECT_NEAR(w->shelfBody->GetPosition().y, y, 1e-4f);
  const b2Fixture* shelf = w->shelfBody->GetFixtureList();
  EXPECT_EQ(shelf->GetFilterData().categoryBits, 0x40);
  EXPECT_EQ(shelf->GetFilterData().maskBits, 0x1978);
  EXPECT_FLOAT_EQ(shelf->GetFriction(), 0.8f);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(w->shelfBody)->getType(), 64);

  // The boxes settle on the shelf and stay there.
  for (int i = 0; i < 120; ++i) physics->step(PhysicsWorld::kStepTime);
  for (Present* p : w->presents) {
    EXPECT_GT(p->getBody()->GetPosition().y, y) << "above the shelf";
    // The top box started at y + 2.5, so this bound also catches a stack that bursts upwards when
    // its boxes are pressed apart.
    EXPECT_LT(p->getBody()->GetPosition().y, y + 3.0f);
  }
}

TEST_F(NorthpoleTest, FinishedPresentsLeaveOneAFrame) {
  NorthpoleWorkshop* w =
      NorthpoleWorkshop::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(0, 0), CCPoint(17, 0));
  ASSERT_EQ(w->presents.size(), 4u);
  Present* second = w->presents[1];
  Present* fourth = w->presents[3];
  // Kept now because the present may be freed once it leaves. Afterwards the pointer is only
  // looked up in the sprite set, never followed.
  PhysicsSprite* secondSprite = second->getSprite();
  const int bodies = physics->world->GetBodyCount();
  w->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(w->presents.size(), 4u) << "none finished";

  // The fourth is marked before the second on purpose: the one that leaves first is then decided
  // by the place in the list, not by the time of marking.
  fourth->markDelivered();
  second->markDelivered();
  w->preFrameUpdate(1.0 / 60.0);
  ASSERT_EQ(w->presents.size(), 3u);
  EXPECT_EQ(std::find(w->presents.begin(), w->presents.end(), second), w->presents.end()) << "the first in order";
  EXPECT_FALSE(physics->sprites.contains(secondSprite));
  EXPECT_EQ(physics->world->GetBodyCount(), bodies - 1);
  EXPECT_EQ(childrenOf<Present>(parent).size(), 3u);

  w->preFrameUpdate(1.0 / 60.0);
  ASSERT_EQ(w->presents.size(), 2u);
  EXPECT_EQ(std::find(w->presents.begin(), w->presents.end(), fourth), w->presents.end());
  EXPECT_EQ(physics->world->GetBodyCount(), bodies - 2);
  // A further frame with nothing finished must leave the last two alone.
  w->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(w->presents.size(), 2u);

  // Faded out at the end of its life counts as finished too.
  Present* first = w->presents[0];
  // Only this present is stepped, so the other one does not age with it. The limit of 31 * 60 =
  // 1860 frames is one second more than its lifetime of 30, and keeps a present that never
  // finishes from hanging the test.
  for (int i = 0; i < 31 * 60 && !first->isFinished(); ++i) first->preFrameUpdate(1.0 / 60.0);
  ASSERT_TRUE(first->isFinished());
  w->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(w->presents.size(), 1u);
}

TEST_F(NorthpoleTest, WorkshopTakesItsPresentsAndFrontAlongWhenItGoes) {
  NorthpoleWorkshop* w =
      NorthpoleWorkshop::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(0, 0), CCPoint(17, 0));
  ASSERT_EQ(w->presents.size(), 4u);
  // Going down to three first checks that the workshop's removal copes with a present that has
  // already left.
  w->presents[0]->markDelivered();
  w->preFrameUpdate(1.0 / 60.0);  // one has left already
  ASSERT_EQ(childrenOf<Present>(parent).size(), 3u);
  std::vector<PhysicsSprite*> sprites;
  for (Present* p : w->presents) sprites.push_back(p->getSprite());
  w->removeFromParentAndCleanup(true);
  drainPool();
  EXPECT_TRUE(childrenOf<Present>(parent).empty());
  EXPECT_TRUE(childrenOf<CCSprite>(parent).empty()) << "the front picture went too";
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore) << "presents and shelf";
  EXPECT_EQ(physics->sprites.size(), 0u);

  // A world torn down first: the workshop only lets go of its nodes.
  NorthpoleWorkshop* late =
      NorthpoleWorkshop::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(0, 0), CCPoint(17, 0));
  ASSERT_NE(late, nullptr);
  // The bodies go with the world, so the workshop's later removal must not try to destroy them
  // again.
  physics.reset();
  late->removeFromParentAndCleanup(true);
  drainPool();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
}

// Tier 0 ships no "lowres-" art: the normal pictures keep their normal size.
TEST_F(NorthpoleTest, LowResolutionTierFallsBackToTheNormalPictures) {
  AppDelegate delegate;
  // Set before any section is made, so that each is created under the low tier.
  displayFacts().resolutionTier = 0;
  NorthpoleField* field =
      NorthpoleField::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(0, 0), CCPoint(20, 0));
  EXPECT_TRUE(field->lowResolution);
  ASSERT_NE(field->sign, nullptr);
  // The same scale as in the ordinary sign test. A scale meant for smaller art would draw the
  // normal picture at the wrong size.
  EXPECT_FLOAT_EQ(field->sign->getScale(), 0.04f);
  NorthpoleWorkshop* w =
      NorthpoleWorkshop::create(parent, physics.get(), nullptr, nullptr, 0, CCPoint(40, 0), CCPoint(57, 0));
  EXPECT_TRUE(w->lowResolution);
  ASSERT_NE(w->frontSprite, nullptr);
  EXPECT_FLOAT_EQ(w->frontSprite->getScale(), 0.04f);
  NorthpoleRooftops* r =
      NorthpoleRooftops::create(parent, physics.get(), nullptr, nullptr, 1, false, CCPoint(80, 0), CCPoint(180, 0));
  ASSERT_NE(r->rampSprite, nullptr);
  EXPECT_FLOAT_EQ(r->rampSprite->getScale(), 0.03f);
  // The row passes the tier on, so its buildings report it too.
  EXPECT_TRUE(r->buildings[0]->isLowResolution());
}

}  // namespace
