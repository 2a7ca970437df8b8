// Placing one object of a scene file: which special kind is asked for, the
// plain sprites with their params, secondary images, the pin, and that the
// world holds none of the object's bodies once its node is gone.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"

namespace {

// One template per script; each has the images the test needs.
std::string sceneWith(const std::string& script, const std::string& images, bool pinned = false,
                      float motorTorque = 0.0f) {
  // Everything hangs on a single body named "t", so its index is 0. The script and image texts are
  // pasted in unescaped and must already be valid inside JSON.
  return R"({"body": [{"name": "t", "type": 1, "customProperties": [{"name": "script", "string": ")" + script +
         R"("}, {"name": "pinned", "bool": )" + (pinned ? "true" : "false") +
         R"(}, {"name": "motorTorque", "float": )" + std::to_string(motorTorque) +
         R"(}], "fixture": [{"density": 1, "circle": {"radius": 0.5, "center": 0}}]}], "image": [)" + images + "]}";
}

std::string image(bool base, float scale = 2.0f, float cx = 0.0f, float angle = 0.0f) {
  // The image refers to body 0, the only one sceneWith writes. The base flag decides whether it
  // stands for the object itself or is a secondary picture.
  return R"({"body": 0, "file": "../images/BridgeWoodBlock.png", "scale": )" + std::to_string(scale) + R"(, "angle": )" +
         std::to_string(angle) + R"(, "aspectScale": 1, "center": {"x": )" + std::to_string(cx) +
         R"(, "y": 0}, "customProperties": [{"name": "base", "bool": )" + (base ? "true" : "false") + "}]}";
}

// Static bodies count too, so a pin's anchor left behind after its node is gone shows up here.
int bodyCount(b2World* world) {
  int n = 0;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) ++n;
  return n;
}

class SceneObjectTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The recording creators capture the fixture, so they must leave the shared factory before the
    // fixture is destroyed.
    for (const std::string& fragment : sceneObjectFragments()) ObjectFactory::shared().replace(fragment, nullptr);
    JsonObjectParser::destroyInstance();
    selectedStageIndex = savedStage;
  }
  JsonObjectParser* parser() { return JsonObjectParser::getInstance(); }
  const JsonObjectBody* load(const std::string& scene) {
    // The tests load different texts under this same name and expect fresh templates, so loadText
    // must parse again even when the name repeats. A template from an earlier call should not be
    // used after this.
    parser()->loadText(scene, "scene");
    return parser()->findBody("t");
  }
  // Every fragment records its calls and makes a node with a sprite on the body.
  void recordAll() {
    for (const std::string& fragment : sceneObjectFragments()) {
      ObjectFactory::shared().replace(fragment, [this, fragment](const ObjectPlacement& p) {
        calls.push_back(fragment);
        // Keeping the body lets tests compare what the creators were given with what the node
        // owns.
        bodies.push_back(p.body);
        CreatedObject parts;
        parts.node = cocos2d::CCNode::create();
        parts.mainSprite = PhysicsSprite::create("BridgeWoodBlock", p.body, 1.0f);
        parts.node->addChild(parts.mainSprite);
        return parts;
      });
    }
  }
  JsonObjectNode* place(const JsonObjectBody* body, const std::string& params = "", float motor = 0.0f) {
    // A pool of its own, so the node's last owner is the test.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    // The object goes to (3, 4), which the hinge test later expects as the joint's anchor. The
    // last argument is the motor speed.
    JsonObjectNode* node = parser()->createObject(body, &physics, 1.0f, 3.0f, 4.0f, params, 1.0f, motor);
    // The retain must come before the pop, which drops the pool's own reference. The caller then
    // holds the last one, and a single release destroys the node with its bodies.
    if (node) node->retain();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    return node;
  }

  PhysicsWorld physics{b2Vec2(0, -10), nullptr, nullptr};
  std::vector<std::string> calls;
  std::vector<b2Body*> bodies;
  // Read while the fixture is constructed, so it holds the stage from before the test changes it.
  int savedStage = selectedStageIndex;
};

// A script matches when it contains a fragment anywhere: "Spider2" has text after it and
// "myVineBridge" has text before it. With two candidates, the table's order decides.
TEST_F(SceneObjectTest, TheFirstFragmentOfTheTableThatTheScriptContainsIsMade) {
  recordAll();
  const struct {
    const char* script;
    const char* kind;
  } cases[] = {
      {"Spider2", "Spider"},
      {"SnakeMovingPlatform", "MovingPlatform"},  // the table's order, not the text's
      {"ScoreBoardBouncingBall", "BouncingBall"},
      {"myVineBridge", "VineBridge"},
  };
  for (const auto& c : cases) {
    // Recorded calls pile up over the cases, so they are cleared for the comparison with a single
    // name.
    calls.clear();
    JsonObjectNode* node = place(load(sceneWith(c.script, image(true))));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{c.kind}) << c.script;
    node->release();
  }
}

TEST_F(SceneObjectTest, EveryBaseImageAsksForItsOwnObjectOnTheSameBody) {
  recordAll();
  // The first and third images are base images and give two creator calls, while the middle one
  // becomes a sprite of the node. Sprites made by the creators are not listed in getSprites.
  JsonObjectNode* node = place(load(sceneWith("Snake", image(true) + "," + image(false) + "," + image(true))));
  ASSERT_EQ(calls, (std::vector<std::string>{"Snake", "Snake"}));
  EXPECT_EQ(bodies[0], bodies[1]);
  EXPECT_EQ(node->getSprites().size(), 1u);  // the secondary image
  node->release();
}

TEST_F(SceneObjectTest, ACompoundObjectMakesNoSecondarySpritesAndTakesItsTemplateBody) {
  recordAll();
  const int before = bodyCount(physics.world);
  JsonObjectNode* node = place(load(sceneWith("CompoundObject", image(true) + "," + image(false) + "," + image(false))));
  // Two secondary images are in the scene, yet neither becomes a sprite for this kind.
  EXPECT_TRUE(node->getSprites().empty());
  ASSERT_EQ(node->getBodies().size(), 1u);
  EXPECT_EQ(node->getBodies()[0], bodies[0]);
  node->release();
  EXPECT_EQ(bodyCount(physics.world), before);  // the template body went with the node
}

TEST_F(SceneObjectTest, AKindWithoutCreatorOrANullAnswerStillOwnsItsBody) {
  // No creator registered: a plain sprite on the body.
  JsonObjectNode* plain = place(load(sceneWith("Crocodile", image(true))));
  ASSERT_EQ(plain->getSprites().size(), 1u);
  EXPECT_NE(plain->getSprites()[0]->body, nullptr);
  plain->release();
  EXPECT_EQ(bodyCount(physics.world), 0);

  // A creator that answers with nothing differs from having no creator: no plain sprite takes its
  // place. The body was already built, so the node must still own it or it would stay in the
  // world.
  ObjectFactory::shared().replace("Crocodile", [](const ObjectPlacement&) { return CreatedObject{}; });
  JsonObjectNode* refused = place(load(sceneWith("Crocodile", image(true))));
  EXPECT_TRUE(refused->getSprites().empty());
  EXPECT_EQ(refused->getBodies().size(), 1u);
  refused->release();
  EXPECT_EQ(bodyCount(physics.world), 0);
}

TEST_F(SceneObjectTest, LowResolutionHalvesEveryImageAndItsOffset) {
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  JsonObjectNode* node = place(load(sceneWith("", image(true, 2.0f, 1.0f) + "," + image(false, 2.0f))));
  ASSERT_EQ(node->getSprites().size(), 2u);
  PhysicsSprite* base = node->getSprites()[0];
  PhysicsSprite* second = node->getSprites()[1];
  if (!base->getTexture()) {
    // FAIL leaves the test at once, so the node has to be released first.
    node->release();
    FAIL() << "the plank picture is missing: build the assets";
  }
  // A sprite one world unit high under the same resolution: an image of
  // scale 2 placed at scale 1 comes out that high.
  PhysicsSprite* unit = PhysicsSprite::create("BridgeWoodBlock", nullptr, 1.0f);
  EXPECT_FLOAT_EQ(base->getScaleY(), unit->getScaleY());
  // The image's centre lies at x = 1, and the low tier halves it to 0.5.
  EXPECT_FLOAT_EQ(base->offset.x, 0.5f);
  EXPECT_FLOAT_EQ(second->getScaleY(), unit->getScaleY());
  node->release();
}

TEST_F(SceneObjectTest, ParamsFlipTurnAndTintAPlainSprite) {
  const struct {
    int stage;
    bool pinned;
    const char* params;
    bool flipped;
    float angle;
  } cases[] = {
      {8, false, R"({"flip": true, "rotation": 90})", true, 1.5707964f},
      {29, true, R"({"flip": true, "rotation": 90})", true, 0.25f},   // pinned on the trick track: image angle
      {30, true, R"({"rotation": 90})", false, 0.25f},
      {8, true, R"({"rotation": 90})", false, 1.5707964f},
      {8, false, R"({"rotation": -30})", false, 0.25f},  // only a positive rotation counts
      {8, false, R"({"flip": tru)", false, 0.25f},       // not JSON: as if empty
  };
  // A rotation that counts replaces the image's own angle instead of adding to it: 90 degrees
  // gives 1.5707964, not that plus 0.25. On stages 29 and 30 the pinned cases keep 0.25, but a
  // pinned object on stage 8 does turn.
  for (const auto& c : cases) {
    // Placing the object reads the stage, so it has to be set first.
    selectedStageIndex = c.stage;
    JsonObjectNode* node = place(load(sceneWith("", image(true, 2.0f, 0.0f, 0.25f), c.pinned)), c.params);
    ASSERT_EQ(node->getSprites().size(), 1u) << c.params;
    PhysicsSprite* sprite = node->getSprites()[0];
    // A flip shows as a negative horizontal scale.
    EXPECT_EQ(sprite->getScaleX() < 0, c.flipped) << c.params;
    EXPECT_NEAR(sprite->angleOffset, c.angle, 1e-6f) << c.stage << " " << c.params;
    node->release();
  }
  JsonObjectNode* tinted = place(load(sceneWith("", image(true))), R"({"colorTintR": 10, "colorTintB": 999})");
  const cocos2d::ccColor3B colour = tinted->getSprites()[0]->getColor();
  EXPECT_EQ(colour.r, 10);
  // Green is absent from the params, so it keeps the full 255.
  EXPECT_EQ(colour.g, 255);
  EXPECT_EQ(colour.b, 255);  // clamped to a colour byte
  tinted->release();
}

TEST_F(SceneObjectTest, APinnedObjectHingesOnItsPlaceWithTheMotorAsked) {
  for (float motor : {0.0f, 2.0f}) {
    // The torque of 50 comes from the template, while the motor speed comes from the placing call.
    JsonObjectNode* node = place(load(sceneWith("", image(true), true, 50.0f)), "", motor);
    b2Body* moving = node->getSprites()[0]->body;
    ASSERT_NE(moving->GetJointList(), nullptr);
    // The cast is unchecked and relies on the pin being a revolute joint and the first in the
    // body's list.
    auto* joint = static_cast<b2RevoluteJoint*>(moving->GetJointList()->joint);
    EXPECT_EQ(joint->IsMotorEnabled(), motor != 0.0f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), motor);
    // The torque limit is set even when the speed is 0 and the motor is off.
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 50.0f);
    EXPECT_FLOAT_EQ(joint->GetAnchorA().x, 3.0f);
    EXPECT_FLOAT_EQ(joint->GetAnchorA().y, 4.0f);
    // One body is the object and the other is the anchor it hinges on.
    EXPECT_EQ(bodyCount(physics.world), 2);
    node->release();
    EXPECT_EQ(bodyCount(physics.world), 0);  // the anchor went too
  }
  // Pinned without any sprite from a base image: no pin.
  JsonObjectNode* bare = place(load(sceneWith("", image(false), true)));
  // Only the template's body is there; a pin would have added an anchor as a second one.
  EXPECT_EQ(bodyCount(physics.world), 1);
  bare->release();
}

TEST_F(SceneObjectTest, NoCollisionComesFromTheParams) {
  JsonObjectNode* node = place(load(sceneWith("", image(true))), R"({"noCollision": true})");
  b2Fixture* fixture = node->getSprites()[0]->body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  // The template has no noCollision property, so the empty mask can only come from the params.
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0);
  node->release();
}

}  // namespace
