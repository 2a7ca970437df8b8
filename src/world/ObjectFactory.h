#pragma once
// The one place level objects are asked for by name: track components,
// pick-ups and scenery, the named objects of terrain blocks, the specials of
// scene files, the season backdrops and the special stages' sections. The
// objects layer registers a creator per kind at run set-up; whoever needs an
// object fills a placement and asks. A kind without a creator makes nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "world/WorldObjectHooks.h"

class GameComponent;
class PhysicsObject;
class PhysicsSprite;
class PhysicsWorld;
class Stage;
class WorldHost;
struct JsonObjectBody;
struct JsonObjectImage;

// Everything a creator may need for one placement; each kind reads its own
// fields and leaves the others at their defaults.
struct ObjectPlacement {
  // ---- where, and in which run ----
  cocos2d::CCNode* parent = nullptr;   // where the object goes (scene objects: the placed object's node)
  cocos2d::CCNode* section = nullptr;  // section objects: the track section that places it
  WorldHost* host = nullptr;           // the run, as the world sees it
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  Stage* stage = nullptr;
  b2Body* groundBody = nullptr;  // track components: the terrain's body
  b2Body* body = nullptr;        // trees: the ground; ice shards: the ceiling; scene objects: the template's body
  cocos2d::CCPoint position;     // pick-ups, scenery, section records (world), weather, scene objects

  // ---- track components and the special stages' sections ----
  int count = 0;  // placements before this one
  int width = 0;  // whole units, the bridge's plank count too
  float terrainSpacing = 0.5f;
  cocos2d::CCPoint start;
  cocos2d::CCPoint end;
  GameComponent* previous = nullptr;  // the last window component (buildings, sections)
  int variant = 0;                    // junkyard piece, tree kind, shard size
  bool firstSection = false;          // north-pole rooftops made for section 0 only

  // ---- pick-ups and scenery ----
  float scale = 1.0f;  // trees: stage scale x car factor; shards: break factor; scene objects: the body's
  bool hippieVan = false;
  int value = 0;          // coin value
  bool inactive = false;  // parcels: dropped asleep, neither moving nor colliding

  // ---- scene-file specials ----
  const JsonObjectBody* bodyTemplate = nullptr;
  const JsonObjectImage* image = nullptr;  // the base image
  float sizeFactor = 1.0f;

  // ---- named objects and pits of a terrain block ----
  cocos2d::CCPoint origin;                 // the section origin
  std::vector<cocos2d::CCPoint> vertices;  // the record's polygon, block coordinates
  std::string name;                        // the record's fixture name
  std::string params;                      // the JSON settings (records, scene objects), possibly empty
  int zOrder = 0;
  bool useGameContentNode = false;
  int sectionIndex = 0;       // also the special sections' and the season swapper's section
  float difficulty = 1.0f;    // 1 + the section's share of the climb to the hardest
  float speedFactor = 0.0f;   // section index x 0.02
  float spreadFactor = 0.0f;  // section index x 0.1
  int stageId = 0;
  int liquidKind = 0;  // pits: the liquid kind, depth, texture and the two top corners (world)
  float depth = 0.0f;
  const char* liquidTexture = nullptr;
  cocos2d::CCPoint cornerA;
  cocos2d::CCPoint cornerB;

  // ---- season backdrops ----
  int season = 0;                    // weather: the section's season answer
  float sectionWidth = 0.0f;         // weather: the width it spreads over
  const char* skyTexture = nullptr;  // swapper: the next season's sky
  float swapDistance = 0.0f;
};

// What a creator made; nothing made leaves every field empty. Every field
// has a default, so a creator names only what it made: {.node = made}.
struct CreatedObject {
  cocos2d::CCNode* node = nullptr;               // autoreleased; the asker puts it where its kind goes
  PhysicsObject* object = nullptr;               // trees, ice shards, wrecks: owned by the asker
  PhysicsSprite* mainSprite = nullptr;           // scene specials: the sprite on the body (offsets, pin)
  std::vector<b2Body*> bodies{};                 // scene specials: destroyed with the placed object
  std::unique_ptr<WorldSeasonSwapper> swapper{};  // the season swapper, owned by the section
};

using ObjectCreator = std::function<CreatedObject(const ObjectPlacement&)>;

// The creator of a kind that makes one node and nothing else (a track
// component, a pick-up the section keeps).
ObjectCreator nodeCreator(std::function<cocos2d::CCNode*(const ObjectPlacement&)> make);

class ObjectFactory {
 public:
  static ObjectFactory& shared();

  // Registers the kind's creator; a kind that has one keeps it (tests put
  // their own first, and every run set-up registers again).
  void add(const std::string& name, ObjectCreator creator);
  // Puts a creator in place of the kind's present one; an empty one takes
  // the kind away.
  void replace(const std::string& name, ObjectCreator creator);
  bool has(const std::string& name) const;

  CreatedObject create(const std::string& name, const ObjectPlacement& placement) const;
  // The made node as a track component, or null.
  GameComponent* createComponent(const std::string& name, const ObjectPlacement& placement) const;

 private:
  std::map<std::string, ObjectCreator> creators_;
};
