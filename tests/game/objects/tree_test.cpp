// Breakable trees and ice shards: how they are built, when a hinge breaks,
// how the broken piece and those beyond it fall, stop colliding and go,
// one crack for breaks close together, scenery trees that never break, an
// empty shard, the creators the run uses, a Jeep driven into a tree, and a
// culled tree that leaves nothing behind.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "objects/IceShard.h"
#include "objects/TrackObjectCreators.h"
#include "objects/Tree.h"
#include "runworld/runworld_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

// Builds chains of hinged Box2D pieces, trees standing on a ground body and ice shards hanging
// from a ceiling body, and checks their shape, the angle at which a hinge breaks and what becomes
// of the loose pieces. The fixture holds the physics world, the parent node of the sprites and the
// objects made through its helpers. Tests that need a break turn a hinge with bend(), then call
// physicsStep() for the check alone or step() to run the whole world. The last test uses a driving
// run instead and watches its trees being hit and culled.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    b2BodyDef def;
    ground = physics->world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-100.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
    // The ceiling has no fixture: it is only a static anchor at the height where shard() hangs its
    // pieces, so nothing collides with it.
    b2BodyDef ceilingDef;
    ceilingDef.position.Set(0.0f, 20.0f);
    ceiling = physics->world->CreateBody(&ceilingDef);
    parent = CCNode::create();
    // create() returns an autoreleased node, so the fixture takes its own reference. TearDown
    // gives it back before popping the pool pushed above.
    parent->retain();
    savedSound = soundEnabled;
    // Well past the 0.25 s gap between cracks, so the first break of a test may be heard.
    app.crackSoundTimer = 1.0f;
  }
  void TearDown() override {
    // Objects go first, while the parent node and the physics world that hold their sprites,
    // bodies and joints are still there.
    objects.clear();
    parent->release();
    physics.reset();
    CCPoolManager::sharedPoolManager()->pop();
    soundEnabled = savedSound;
    AudioTestSeam::stopRecording();
  }
  Tree* tree(float x, bool scenery = false, int christmas = 0) {
    Tree* t = Tree::create(parent, CCPoint(x, 0.0f), physics.get(), ground, physics->world, 1.0f, scenery, christmas);
    // The fixture owns what was created and deletes it in TearDown or when a test clears the list.
    // A refused creation gives null and is not stored.
    if (t) objects.emplace_back(t);
    return t;
  }
  IceShard* shard(float x, int count) {
    IceShard* s = IceShard::create(parent, CCPoint(x, 20.0f), physics.get(), ceiling, physics->world, 1.0f, count);
    if (s) objects.emplace_back(s);
    return s;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) physics->step(PhysicsWorld::kStepTime);
  }
  int cracks() const {
    int n = 0;
    // Counts only the crack effect, so other recorded calls cannot disturb the tally.
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/crack.ogg") ++n;
    return n;
  }
  // Bends piece i's hinge by turning the piece (and what stands on it) about the joint.
  static void bend(BreakableChain* chain, std::size_t i, float angle) {
    const auto& pieces = chain->getPieces();
    // Hinge i must still be whole, as a broken one is null. The pivot is read before the loop,
    // because moving the piece would move the anchor too.
    const b2Vec2 pivot = pieces[i]->hinge->GetAnchorB();
    const b2Rot r(angle);
    // Every piece from i onwards turns by the same angle about the same pivot. The joints further
    // along therefore keep their angles, and only hinge i is bent.
    for (std::size_t k = i; k < pieces.size(); ++k) {
      b2Body* b = pieces[k]->body;
      b->SetTransform(pivot + b2Mul(r, b->GetPosition() - pivot), b->GetAngle() + angle);
      // The pieces are left at rest, so the bend itself and not leftover motion decides whether
      // the hinge breaks.
      b->SetLinearVelocity(b2Vec2_zero);
      b->SetAngularVelocity(0.0f);
    }
  }

  AppDelegate app;
  std::unique_ptr<PhysicsWorld> physics;
  b2Body* ground = nullptr;
  b2Body* ceiling = nullptr;
  CCNode* parent = nullptr;
  std::vector<std::unique_ptr<PhysicsObject>> objects;
  bool savedSound = true;
};

TEST_F(TreeTest, TreeIsAStackOfHingedSprungPieces) {
  Tree* t = tree(10.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getType(), 256);
  EXPECT_EQ(t->getSubtype(), 0);
  EXPECT_EQ(t->physicsWorld, physics.get());  // stepped by the world
  const auto& pieces = t->getPieces();
  ASSERT_EQ(pieces.size(), 4u);
  // Drawn width and height of each piece from the bottom up. The heights exceed the 0.85 spacing
  // of the bodies, so neighbouring pictures overlap.
  const float sizes[4][2] = {{2.61f, 1.445f}, {2.25f, 1.36f}, {1.89f, 1.275f}, {1.53f, 1.19f}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& p = *pieces[i];
    ASSERT_NE(p.body, nullptr);
    ASSERT_NE(p.hinge, nullptr);
    ASSERT_NE(p.spring, nullptr);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(p.body), static_cast<PhysicsObject*>(t));
    EXPECT_NEAR(p.body->GetPosition().x, 10.45f, 1e-5f);
    // Centres sit half a piece above their base: 0.425 for the first, then 0.85 more for each, up
    // to 2.975 for the fourth.
    EXPECT_NEAR(p.body->GetPosition().y, 0.425f + 0.85f * i, 1e-5f);
    EXPECT_NEAR(p.body->GetAngle(), 3.14159f, 1e-5f);
    const b2Fixture* f = p.body->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x100);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x878);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.2f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.8f);
    // The limit holds once reached; a hard knock bends the hinge past it.
    float lower = 0.0f, upper = 0.0f;
    // The tree's limit of 0.05 is far below its break angle of 0.3, so ordinary swaying stays well
    // away from a break.
    ASSERT_TRUE(b2compat::lateLimits(p.hinge, &lower, &upper));
    EXPECT_FLOAT_EQ(lower, -0.05f);
    EXPECT_FLOAT_EQ(upper, 0.05f);
    EXPECT_NEAR(p.hinge->GetJointAngle(), 0.0f, 1e-5f);
    // Each piece hangs on the one before it and the first on the ground. This chain is why a break
    // carries along whatever lies beyond it.
    EXPECT_EQ(p.hinge->GetBodyA(), i == 0 ? ground : pieces[i - 1]->body);
    // The spring pulls two points beside the hinge together: it stiffens the joint.
    EXPECT_NEAR((p.spring->GetAnchorA() - p.spring->GetAnchorB()).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(p.spring->GetAnchorB().x, 10.45f + 0.1f, 1e-4f);
    ASSERT_NE(p.sprite, nullptr);
    EXPECT_EQ(p.sprite->getParent(), parent);
    EXPECT_EQ(p.sprite->getZOrder(), 2);
    ASSERT_NE(p.sprite->getTexture(), nullptr) << "tree art missing";
    EXPECT_NEAR(p.sprite->getContentSize().width * p.sprite->getScaleX(), sizes[i][0], 1e-3f);
    // Negative: upright on the upside-down body.
    EXPECT_NEAR(p.sprite->getContentSize().height * p.sprite->getScaleY(), -sizes[i][1], 1e-3f);
  }
  // Standing untouched it never breaks.
  step(600);
  EXPECT_EQ(t->livingPieces(), 4);
  for (const auto& p : pieces) EXPECT_NE(p->hinge, nullptr);
}

TEST_F(TreeTest, ChristmasFirHasFivePiecesOnATallTrunk) {
  Tree* t = tree(0.0f, false, 1);
  const auto& pieces = t->getPieces();
  ASSERT_EQ(pieces.size(), 5u);
  // The first entry is the trunk, narrow and tall; the four above it are wide at the bottom and
  // shrink towards the top.
  const float sizes[5][2] = {{1.305f, 2.89f}, {3.294f, 1.938f}, {2.673f, 1.7085f}, {2.052f, 1.479f}, {1.431f, 1.2495f}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const PhysicsSprite* s = pieces[i]->sprite;
    EXPECT_NEAR(s->getContentSize().width * s->getScaleX(), sizes[i][0], 1e-3f);
    EXPECT_NEAR(-s->getContentSize().height * s->getScaleY(), sizes[i][1], 1e-3f);
    EXPECT_FLOAT_EQ(pieces[i]->body->GetFixtureList()->GetDensity(), 0.15f);
  }
  // The trunk is 1.7 high, so its centre is at 0.85. The next piece starts at its top, with its
  // centre at 1.7 + 0.425 = 2.125.
  EXPECT_NEAR(pieces[0]->body->GetPosition().y, 0.85f, 1e-5f);
  EXPECT_NEAR(pieces[1]->body->GetPosition().y, 1.7f + 0.425f, 1e-5f);
  // The upper pieces settle 0.425 into the trunk and it still stands.
  step(600);
  EXPECT_EQ(t->livingPieces(), 5);
  for (const auto& p : pieces) EXPECT_NE(p->hinge, nullptr);
}

// Both kinds break only when the bend is strictly greater than the threshold, 0.3 for a tree and
// 0.1 for a shard, so a bend of exactly that much holds. The tree cases also show that the
// direction does not matter, as -0.35 breaks too.
TEST_F(TreeTest, HingesBreakOnlyBeyondTheirThresholds) {
  struct Case {
    float bend;
    bool breaks;
  } cases[] = {{0.29f, false}, {0.3f, false}, {0.32f, true}, {-0.35f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bend);
    // The number of objects made so far sets the place, giving -40, -30, -20 and so on, so the
    // chains of earlier cases are never in the way.
    Tree* t = tree(static_cast<float>(objects.size()) * 10.0f - 40.0f);
    bend(t, 2, c.bend);
    t->physicsStep(PhysicsWorld::kStepTime);  // the check alone, no solver in between
    EXPECT_EQ(t->getPieces()[2]->hinge == nullptr, c.breaks);
    // Spring and hinge go together; a spring left behind would still tie the loose piece to its
    // neighbour.
    EXPECT_EQ(t->getPieces()[2]->spring == nullptr, c.breaks);
    EXPECT_NE(t->getPieces()[1]->hinge, nullptr);
  }
  struct ShardCase {
    float bend;
    bool breaks;
  } shardCases[] = {{0.09f, false}, {0.1f, false}, {0.12f, true}};
  for (const ShardCase& c : shardCases) {
    SCOPED_TRACE(c.bend);
    IceShard* s = shard(static_cast<float>(objects.size()) * 10.0f - 40.0f, 3);
    step(30);  // the first piece is pulled up to its hanging point
    bend(s, 1, c.bend);
    s->physicsStep(PhysicsWorld::kStepTime);
    EXPECT_EQ(s->getPieces()[1]->hinge == nullptr, c.breaks);
  }
}

TEST_F(TreeTest, ABrokenPieceAndThoseAboveFallStopCollidingAndGo) {
  soundEnabled = false;
  Tree* t = tree(0.0f);
  bend(t, 1, 0.5f);
  step();  // the break: nothing else happens to the piece in this step
  const auto& pieces = t->getPieces();
  // A broken hinge is set to null, which is how the tests recognise a break. The fall clock starts
  // only in the following step.
  ASSERT_EQ(pieces[1]->hinge, nullptr);
  EXPECT_EQ(pieces[1]->fallTime, 0.0f);
  EXPECT_NE(pieces[2]->hinge, nullptr);  // its own hinge holds...
  step();
  EXPECT_GT(pieces[1]->fallTime, 0.0f);
  EXPECT_GT(pieces[3]->fallTime, 0.0f);  // ...and it falls all the same
  EXPECT_EQ(pieces[0]->fallTime, 0.0f);  // the piece below stays
  // Within its first second it still collides.
  step(58);
  EXPECT_FALSE(pieces[1]->collisionOff);
  EXPECT_NE(pieces[1]->body->GetFixtureList()->GetFilterData().maskBits, 0);
  // At sixty steps a second the piece had fallen for 59 steps, just under one second. These three
  // make 62, and collision is now off.
  step(3);
  EXPECT_TRUE(pieces[1]->collisionOff);
  const b2Filter off = pieces[2]->body->GetFixtureList()->GetFilterData();
  EXPECT_EQ(off.categoryBits, 0);
  EXPECT_EQ(off.maskBits, 0);
  // Gone four seconds after it started falling, together with those beyond it.
  const int bodies = physics->world->GetBodyCount();
  // This brings the fall to 62 + 176 = 238 steps, just short of the 240 in four seconds. The next
  // four make 242 and cross the mark.
  step(60 * 3 - 4);
  EXPECT_NE(pieces[1]->body, nullptr);
  step(4);
  for (std::size_t i = 1; i < 4; ++i) {
    // The entries stay in the list with null body and sprite, so the size of getPieces() does not
    // change. livingPieces() tells how many are left.
    EXPECT_EQ(pieces[i]->body, nullptr) << i;
    EXPECT_EQ(pieces[i]->sprite, nullptr) << i;
  }
  EXPECT_EQ(physics->world->GetBodyCount(), bodies - 3);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_EQ(t->livingPieces(), 1);
  int listed = 0;
  // The world's own sprite list must drop the removed sprites as well, or it would go on holding
  // pointers to them.
  physics->sprites.forEach([&listed](PhysicsSprite*) { ++listed; });
  EXPECT_EQ(listed, 1);
  // The trunk keeps standing.
  step(120);
  EXPECT_NE(pieces[0]->hinge, nullptr);
}

TEST_F(TreeTest, OneCrackForBreaksCloseTogether) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  Tree* a = tree(-20.0f);
  Tree* b = tree(20.0f);
  bend(a, 3, 0.5f);
  bend(b, 3, 0.5f);
  // Calling physicsStep() directly leaves the crack timer alone, so the second tree breaks with
  // the timer still at the zero set by the first.
  a->physicsStep(PhysicsWorld::kStepTime);
  b->physicsStep(PhysicsWorld::kStepTime);
  ASSERT_EQ(b->getPieces()[3]->hinge, nullptr);
  EXPECT_EQ(cracks(), 1);  // the second break came less than 0.25 s later
  EXPECT_FLOAT_EQ(app.crackSoundTimer, 0.0f);
  ASSERT_FALSE(AudioTestSeam::recordedCalls().empty());
  const auto call = AudioTestSeam::recordedCalls().back();
  EXPECT_GE(call.volume, 0.8f);
  EXPECT_GE(call.rate, 0.75f);
  EXPECT_LT(call.rate, 1.05f);
  // Exactly 0.25 is already enough for another crack. Piece 3 is loose by now but still has its
  // body, so bend() can turn it along with piece 2.
  app.crackSoundTimer = 0.25f;
  bend(a, 2, 0.5f);
  a->physicsStep(PhysicsWorld::kStepTime);
  EXPECT_EQ(cracks(), 2);
  // Sound off: no crack, and the break still happens.
  soundEnabled = false;
  app.crackSoundTimer = 1.0f;
  Tree* c = tree(40.0f);
  bend(c, 0, 0.5f);
  c->physicsStep(PhysicsWorld::kStepTime);
  EXPECT_EQ(cracks(), 2);
  EXPECT_EQ(c->getPieces()[0]->hinge, nullptr);
}

// Scenery pieces keep their hinges but have disabled bodies, so the solver neither moves them nor
// lets anything touch them.
TEST_F(TreeTest, SceneryTreeIsDrawnOnlyAndNeverBreaks) {
  Tree* t = tree(0.0f, true);
  for (const auto& p : t->getPieces()) {
    EXPECT_FALSE(p->body->IsEnabled());
    const int z = p->sprite->getZOrder();
    EXPECT_TRUE(z == 4 || z == -1) << z;
  }
  // A falling box passes through and nothing bends.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  // The box starts above the tree and in line with its centre at x 0.45, so on its way down it
  // passes through every piece.
  def.position.Set(0.45f, 6.0f);
  b2Body* rock = physics->world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef f;
  f.shape = &box;
  f.density = 20.0f;
  // This category is within the 0x878 mask of an ordinary tree piece, so only the disabled bodies
  // let the box through.
  f.filter.categoryBits = 0x8;
  rock->CreateFixture(&f);
  step(300);
  EXPECT_EQ(t->livingPieces(), 4);
  for (const auto& p : t->getPieces()) EXPECT_NE(p->hinge, nullptr);
}

TEST_F(TreeTest, IceShardHangsSmallerPiecesAndAnEmptyOneHasNone) {
  IceShard* s = shard(5.0f, 4);
  const auto& pieces = s->getPieces();
  ASSERT_EQ(pieces.size(), 4u);
  float width = 1.575f;
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto& p = *pieces[k];
    EXPECT_EQ(p.spring, nullptr);
    // Pieces are created 0.75 apart downwards from the ceiling at 20, at 19.25, 18.5, 17.75 and
    // 17.
    EXPECT_NEAR(p.body->GetPosition().y, 20.0f - 0.75f * (k + 1), 1e-5f);
    EXPECT_FLOAT_EQ(p.body->GetFixtureList()->GetDensity(), 1.5f);
    EXPECT_EQ(p.body->GetFixtureList()->GetFilterData().maskBits, 0x78);
    float upper = 0.0f;
    ASSERT_TRUE(b2compat::lateLimits(p.hinge, nullptr, &upper));
    // Unlike a tree's, this limit lies beyond the break angle of 0.1, so a shard's hinge gives way
    // before the limit can stop it.
    EXPECT_FLOAT_EQ(upper, 0.15f);
    EXPECT_NEAR(p.sprite->getContentSize().width * p.sprite->getScaleX(), width, 1e-3f);
    EXPECT_NEAR(p.sprite->getContentSize().height * p.sprite->getScaleY(), -0.95625f, 1e-3f);
    EXPECT_NEAR(p.sprite->angleOffset, 3.14159f, 1e-5f);
    // Each piece is 0.7 times as wide as the one above, 1.575, 1.1025, 0.772 and 0.54, while the
    // height stays the same.
    width *= 0.7f;
  }
  // Hanging still, it never breaks.
  step(600);
  EXPECT_EQ(s->livingPieces(), 4);
  // The hinge has drawn the first piece up from 19.25, where it was created, to 19.625, half a
  // piece height below the ceiling.
  EXPECT_NEAR(pieces[0]->body->GetPosition().y, 20.0f - 0.375f, 0.05f);

  // A break takes the pieces below it along.
  bend(s, 2, 0.3f);
  // Two steps are needed: the first breaks the hinge, the second starts the fall of this piece and
  // the one below.
  step(2);
  EXPECT_EQ(pieces[2]->hinge, nullptr);
  EXPECT_GT(pieces[3]->fallTime, 0.0f);
  EXPECT_EQ(pieces[1]->fallTime, 0.0f);

  // A count of zero or less still gives a valid object, one without pieces, and stepping it must
  // do nothing.
  for (int n : {0, -3}) {
    IceShard* empty = shard(30.0f, n);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getPieces().empty());
    empty->physicsStep(PhysicsWorld::kStepTime);
  }
}

TEST_F(TreeTest, UntouchedTreesAndShardsStandForAMinute) {
  // Their limits act only once reached: settling under their own weight
  // (the fir's top pieces sink into the trunk) must never bend them to a break.
  soundEnabled = false;
  const struct {
    const char* what;
    int christmas;
    int shardPieces;
  } cases[] = {{"tree", 0, 0}, {"fir", 1, 0}, {"shard of 2", 0, 2}, {"shard of 4", 0, 4}};
  std::vector<BreakableChain*> chains;
  float x = -80.0f;
  for (const auto& c : cases) {
    // A positive piece count selects a shard, otherwise a tree is planted. Both are cast to their
    // common base so that one list can hold them.
    BreakableChain* chain = c.shardPieces > 0 ? static_cast<BreakableChain*>(shard(x, c.shardPieces))
                                              : static_cast<BreakableChain*>(tree(x, false, c.christmas));
    ASSERT_NE(chain, nullptr) << c.what;
    chains.push_back(chain);
    x += 20.0f;
  }
  // One minute at sixty steps a second, long enough for a slow drift towards the break angle to
  // show.
  step(60 * 60);
  for (std::size_t k = 0; k < chains.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    for (const auto& p : chains[k]->getPieces()) {
      EXPECT_NE(p->hinge, nullptr);
      EXPECT_EQ(p->fallTime, 0.0f);
    }
  }
}

// Creation gives null when the anchoring body or the PhysicsWorld is missing, so callers have to
// check the result.
TEST_F(TreeTest, WithoutAGroundOrWorldNothingIsPlanted) {
  EXPECT_EQ(Tree::create(parent, CCPoint(0, 0), physics.get(), nullptr, physics->world, 1.0f, false, 0), nullptr);
  EXPECT_EQ(Tree::create(parent, CCPoint(0, 0), nullptr, ground, physics->world, 1.0f, false, 0), nullptr);
  EXPECT_EQ(IceShard::create(parent, CCPoint(0, 0), physics.get(), nullptr, physics->world, 1.0f, 3), nullptr);
}

TEST_F(TreeTest, DeletedTreeTakesItsBodiesSpritesAndJointsAlong) {
  // Counts the ground and the ceiling, which must be all that remains once the chains are deleted.
  const int before = physics->world->GetBodyCount();
  tree(0.0f, false, 1);
  shard(4.0f, 3);
  Tree* broken = tree(8.0f);
  bend(broken, 1, 0.5f);
  // Five steps leave the upper pieces of this tree falling but not yet removed, so deletion is
  // also tested on a chain that is partly broken.
  step(5);
  objects.clear();
  EXPECT_EQ(physics->world->GetBodyCount(), before);
  EXPECT_EQ(physics->world->GetJointCount(), 0);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  int listed = 0;
  physics->sprites.forEach([&listed](PhysicsSprite*) { ++listed; });
  EXPECT_EQ(listed, 0);
  int stepped = 0;
  // The world steps the objects in this list, so a deleted chain that stayed in it would be called
  // again at the next step.
  physics->objects.forEach([&stepped](PhysicsObject*) { ++stepped; });
  EXPECT_EQ(stepped, 0);
  // A tree that outlives its world lets go without touching it.
  tree(0.0f);
  // The reverse of the order in TearDown: the world goes first, taking its bodies and joints
  // along, and the tree is deleted afterwards.
  physics.reset();
  objects.clear();
}

TEST_F(TreeTest, RunCreatorsPlantTreesAndHangShards) {
  // The factory is shared by the whole process and registration keeps existing creators, so both
  // kinds are emptied first to be sure that the run's own creators are the ones tested.
  ObjectFactory::shared().replace(object_names::kTree, nullptr);
  ObjectFactory::shared().replace(object_names::kIceShard, nullptr);
  registerTrackObjectCreators();
  ObjectPlacement p;
  p.parent = parent;
  p.physicsWorld = physics.get();
  p.body = ground;
  p.world = physics->world;
  p.position = CCPoint(3.0f, 0.0f);
  p.scale = 2.0f;
  // The meaning of the variant depends on the kind: for a tree 1 selects the Christmas fir, for a
  // shard it is the number of pieces.
  p.variant = 1;
  const CreatedObject made = ObjectFactory::shared().create(object_names::kTree, p);
  ASSERT_NE(made.object, nullptr);
  EXPECT_EQ(made.node, nullptr);
  // The creator hands over a plain pointer, so the fixture takes ownership here, as the helpers do
  // for their own objects.
  objects.emplace_back(made.object);
  auto* t = dynamic_cast<Tree*>(made.object);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isChristmas());
  EXPECT_FALSE(t->isScenery());
  // The placement's scale multiplies the density: 2 * 0.15 = 0.3 for the fir.
  EXPECT_FLOAT_EQ(t->getPieces()[0]->body->GetFixtureList()->GetDensity(), 2.0f * 0.15f);
  p.body = ceiling;
  p.variant = 3;
  const CreatedObject hung = ObjectFactory::shared().create(object_names::kIceShard, p);
  ASSERT_NE(hung.object, nullptr);
  objects.emplace_back(hung.object);
  EXPECT_EQ(dynamic_cast<IceShard*>(hung.object)->getPieces().size(), 3u);

  // A kind that already has a creator keeps it.
  int calls = 0;
  ObjectFactory::shared().replace(object_names::kTree, [&calls](const ObjectPlacement&) {
    ++calls;
    return CreatedObject{};
  });
  registerTrackObjectCreators();
  ObjectFactory::shared().create(object_names::kTree, p);
  EXPECT_EQ(calls, 1);
  // The counting creator refers to a local variable, so it has to leave the shared factory before
  // this test returns.
  ObjectFactory::shared().replace(object_names::kTree, nullptr);
  ObjectFactory::shared().replace(object_names::kIceShard, nullptr);
}

// Every dynamic body near the car.
std::vector<b2Body*> carBodies(GameContentLayer* layer) {
  std::vector<b2Body*> out;
  const CCPoint at = layer->car->getPosition(false);
  for (b2Body* b = layer->world->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody && !b2compat::getUserData<Tree>(b) &&
        (b->GetPosition() - b2Vec2(at.x, at.y)).Length() < 4.0f)
      out.push_back(b);
  return out;
}

TEST(TreeRunTest, AJeepDrivenIntoATreeBreaksItAndTheCullLeavesNothing) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(10, 1, harness.scene());  // Christmas, Jeep
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  const int soundWas = soundEnabled;
  (void)soundWas;

  int broken = 0, culled = 0;
  std::vector<PhysicsObject*> seen;
  // Forty seconds of driving at sixty frames a second, long enough to reach trees, break some and
  // leave some behind.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    for (PhysicsObject* o : layer->trees) {
      auto* t = dynamic_cast<Tree*>(o);
      ASSERT_NE(t, nullptr);
      // Remembers each tree ever listed. A culled tree may be gone by the end, so these pointers
      // are later compared by address and never followed.
      if (std::find(seen.begin(), seen.end(), o) == seen.end()) seen.push_back(o);
      bool anyBroken = false;
      for (const auto& p : t->getPieces())
        if (!p->hinge) anyBroken = true;
      // A broken tree is counted again in every frame it stays listed, so the total only shows
      // whether any break happened. Scenery trees are left out.
      if (anyBroken && !t->isScenery()) ++broken;
    }
  }
  for (PhysicsObject* o : seen)
    if (std::find(layer->trees.begin(), layer->trees.end(), o) == layer->trees.end()) ++culled;
  EXPECT_GT(broken, 0) << "the Jeep broke no tree";
  EXPECT_GT(culled, 0) << "no tree was culled behind the car";
  // What the cull took left no body behind: every tree body belongs to a listed tree.
  for (b2Body* b = layer->world->GetBodyList(); b; b = b->GetNext()) {
    auto* owner = b2compat::getUserData<PhysicsObject>(b);
    // Type 256 with subtype 0 is what a Tree reports; bodies without an owner or belonging to
    // other objects are passed over.
    if (!owner || owner->getType() != 256 || owner->getSubtype() != 0) continue;
    EXPECT_NE(std::find(layer->trees.begin(), layer->trees.end(), owner), layer->trees.end());
  }
  (void)carBodies;
}

}  // namespace
