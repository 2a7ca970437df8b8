#pragma once
// The body templates of a block-built stage's objects file: read once per
// stage, found by name, and turned into Box2D bodies where the track
// sections place them.
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

struct JsonObjectFixture {
  enum class Shape { polygon, circle, chain };
  float density = 0, friction = 0;
  Shape shape = Shape::polygon;
  std::vector<cocos2d::CCPoint> vertices;  // polygon and chain
  cocos2d::CCPoint circleCentre;
  float circleRadius = 0;
};

struct JsonObjectImage {
  std::string file;  // base name
  cocos2d::CCPoint centre;
  float angle = 0, scale = 0, aspectScale = 0;
  cocos2d::CCPoint anchor;
  bool base = false, repeatTexture = false, fade = false;
};

struct JsonObjectBody {
  static constexpr int kType = 0x2000;
  static constexpr int kSubtype = 5;

  std::string name;
  float angle = 0;
  bool allowSleep = true;
  float gravityScale = 1;
  bool dynamic = false;
  bool noCollision = false, pinned = false;
  float motorTorque = 0;
  std::string script;
  std::vector<JsonObjectFixture> fixtures;
  std::vector<JsonObjectImage> images;
  // Every body made from the template points here: contacts see scenery.
  PhysicsObject physicsRecord{kType, kSubtype};
};

class JsonObjectNode;
class PhysicsWorld;

// What createObject reads of a placed object's "params" text. A text that
// is empty or not JSON reads as all defaults.
struct SceneObjectParams {
  bool noCollision = false;
  int colorTintR = 255, colorTintG = 255, colorTintB = 255;
  float rotation = 0.0f;  // degrees
  bool flip = false;
};
SceneObjectParams readSceneObjectParams(const std::string& params);

class JsonObjectParser {
 public:
  static JsonObjectParser* getInstance();
  static void destroyInstance();

  // Reads a scene file unless it is the one already held. An unreadable file
  // leaves no templates and forgets the name; a broken one leaves none but
  // keeps the name.
  void load(const std::string& fileName);
  void loadText(const std::string& contents, const std::string& fileName);
  // The first template of exactly that name, or null; valid until another load.
  const JsonObjectBody* findBody(const std::string& name) const;
  // A body of the template at (x, y), its geometry scaled. noCollision (or
  // the template's own flag) makes its fixtures collide with nothing.
  b2Body* createBody(const JsonObjectBody* body, b2World* world, bool noCollision, float x, float y, float scale);

  // Places one object of the template: its body at (x, y), its base images as
  // special objects or plain sprites, its other images as further sprites,
  // and a pin to the world when the template is pinned. Autoreleased; the
  // caller adds it to the scene.
  JsonObjectNode* createObject(const JsonObjectBody* body, PhysicsWorld* physicsWorld, float sizeFactor, float x,
                               float y, const std::string& params, float scale, float motorSpeed);

  const std::vector<std::unique_ptr<JsonObjectBody>>& getBodies() const { return bodies; }
  const std::string& getLoadedName() const { return loadedName; }

 private:
  JsonObjectParser() = default;

  // Owned one by one so a template's address (its physics record) stays put.
  std::vector<std::unique_ptr<JsonObjectBody>> bodies;
  std::string loadedName;
};

// "../images/log.png" -> "log"; a name without both "/" and "." stays whole;
// a dot only in a folder name strips nothing but the folders.
std::string sceneImageBaseName(const std::string& file);
