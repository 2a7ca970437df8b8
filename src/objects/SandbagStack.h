#pragma once
// A stack of loose pieces the car ploughs through: sandbags by default, or
// cardboard and wooden boxes and parcels when the texture names a package.
// Every piece is its own dynamic body; a touched piece thuds, fades and
// leaves the physics. An emitter keeps dropping pieces at its origin and
// reuses the faded ones.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/EffectVoices.h"
#include "objects/HitIdentity.h"
#include "world/CollisionBits.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class SandbagStack : public cocos2d::CCNode {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 10;
  static constexpr uint16_t kCategory = collision::kObstacle;
  static constexpr uint16_t kMask = collision::kStackMask;
  // The most pieces one pile has: four times the largest pile the stages
  // ship (4 rows of 2, the defaults). Every piece is a body, and a 64 x 64
  // pile made a stage unplayable. A record asking for more is refused; the
  // run's added rows and an emitter stop at it.
  static constexpr int kMostPieces = 32;

  struct Settings {
    int rows = 4;
    int columns = 2;
    float width = 1.2f;
    float height = 0.6f;
    float friction = 0.2f;
    float restitution = 0.6f;
    float density = 0.9f;
    std::string texture = "sandbag";
    bool black = false;
    bool square = false;
    bool circle = false;
    bool emitter = false;
    float emissionInterval = 1.0f;
    float fadeTime = 3.0f;
    bool randomPile = false;
    bool tinted = false;
    cocos2d::ccColor4F tint{1.0f, 1.0f, 1.0f, 1.0f};
    cocos2d::ccColor4F variance{0.0f, 0.0f, 0.0f, 0.0f};
    int addRows = -1;
    int maxAddRows = -1;
  };
  // Every key only when present and of its type; an empty text or one that
  // does not parse keeps the defaults. Sizes and density that are not
  // positive keep theirs too (a piece needs an area and a mass).
  static Settings readSettings(const std::string& text);

  struct Piece {
    PhysicsSprite* sprite = nullptr;
    bool hit = false;
    float fade = 0.0f;         // opacity follows it while at most 1
    float parcelTimer = 0.0f;  // parcels fade by themselves when it runs out
    b2Fixture* fixture = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    b2Body* body = nullptr;
    bool gone = false;  // faded out, body switched off
  };

  static SandbagStack* createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, float sizeScale, float x, float y,
                                      std::string params);
  static SandbagStack* create(PhysicsWorld* physicsWorld, WorldHost* layer, int rows, int columns, float width,
                              float height, float friction, float restitution, float density, float sizeScale,
                              const std::string& texture, bool black, bool square, bool emitter, float emissionInterval,
                              bool circle, float fadeTime, bool randomPile, bool tinted, int addRows, int maxAddRows,
                              float x, float y, const cocos2d::ccColor4F& tint, const cocos2d::ccColor4F& variance);
  ~SandbagStack() override;

  // The car touched the piece whose fixture this is.
  void onBagHit(b2Fixture* fixture);
  void preFrameUpdate(double dt) override;
  void addBag(float width, float height, float x, float y);

  PhysicsObject& getIdentity() { return identity; }
  const std::vector<Piece*>& getPieces() const { return pieces; }
  const std::vector<Piece*>& getFreePieces() const { return freePieces; }
  int getRows() const { return rows; }
  int getColumns() const { return columns; }
  float getPieceWidth() const { return pieceWidth; }
  float getPieceHeight() const { return pieceHeight; }
  float getDensity() const { return density; }
  float getSizeScale() const { return sizeScale; }
  bool isParcelStack() const { return parcels; }
  bool isHolidayStack() const { return holidayParcels; }
  bool isSoundReady() const { return soundReady; }
  cocos2d::CCSpriteBatchNode* getBatchNode() const { return batchNode; }

 private:
  SandbagStack() : identity(this, kType, kSubtype) {}
  void build();
  b2Fixture* addShape(b2Body* body, float w, float h);
  void playHitSound();

  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  HitIdentity<SandbagStack, &SandbagStack::onBagHit> identity;
  std::vector<Piece*> pieces;
  std::vector<Piece*> freePieces;
  b2World* world = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  WorldHost* layer = nullptr;
  float originX = 0.0f, originY = 0.0f;
  int rows = 0, columns = 0;
  float pieceWidth = 0.0f, pieceHeight = 0.0f;
  float friction = 0.0f, restitution = 0.0f, density = 0.0f;
  float sizeScale = 1.0f;
  EffectVoices voices{{0.6f, 0.7f, 0.6f}};
  bool soundReady = true;
  float soundTimer = 0.0f;
  bool black = false, square = false, circle = false, emitter = false;
  float emissionInterval = 1.0f;
  float emissionTimer = 0.0f;
  bool parcels = false, holidayParcels = false;
  float fadeTime = 3.0f;
  bool randomPile = false;
  std::string texture;
  bool tinted = false;
  cocos2d::ccColor4F tint{1.0f, 1.0f, 1.0f, 1.0f};
  cocos2d::ccColor4F variance{0.0f, 0.0f, 0.0f, 0.0f};
};
