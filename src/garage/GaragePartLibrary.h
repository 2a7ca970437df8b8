#pragma once
// Every garage part's fixed data (pictures, texts, price, rarity, tuning
// properties, outlines, mounting slots) and the player's progress with it
// (cards, level, new and reveal marks in the "GP_" keys). The garage looks
// parts up here by library id. One process-wide instance, never destroyed.
#include <box2d/box2d.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class CCSprite;
}

enum PartType { PART_CHASSIS = 0, PART_TIRE = 1, PART_ENGINE = 2 };
enum PartRarity { RARITY_COMMON = 0, RARITY_RARE = 1, RARITY_EPIC = 2, RARITY_LEGENDARY = 3 };
// Tables indexed by rarity read COMMON's entry for a rarity outside 0..3.
inline int knownRarityOrCommon(int rarity) { return rarity >= RARITY_COMMON && rarity <= RARITY_LEGENDARY ? rarity : RARITY_COMMON; }

// Level steps of a part, by rarity; the library file may replace entries.
extern std::array<int, 4> maxLevelsByRarity;
// The most level steps a rarity may have: the cost tables run over levels
// 0 to 11.
inline constexpr int kMostLevelSteps = 12;
// The top level of `rarity`; a rarity outside 0..3 reads COMMON's entry.
int topLevelOfRarity(int rarity);

struct PartProperty {
  std::string name;  // label key in the part text table
  float value = 0.0f;
  float min = 0.0f;
  float max = 0.0f;
  bool upgrade = false;  // adjustable: min plus whole steps instead of value
};

struct PartCurveProperty {
  std::string name;
  std::vector<float> values;  // the only list the library file fills
  std::vector<float> second;
  std::vector<float> third;
  bool flag = false;
};

// A convex, counter-clockwise vertex list in the file's order, accepted by
// b2compat::checkPolygon; empty means "no body".
using PartOutline = std::vector<b2Vec2>;
// The outline's vertex bounds widened by Box2D's polygon skin (0.01).
b2AABB outlineBounds(const PartOutline& outline);

class LibPart {
 public:
  explicit LibPart(int type) : type(type) {}
  virtual ~LibPart() = default;
  LibPart(const LibPart&) = delete;
  LibPart& operator=(const LibPart&) = delete;

  virtual PartProperty* getProperty(int index);
  virtual int getPropertyCount() const { return 0; }
  virtual void setProperty(int index, const PartProperty& property);
  virtual void setCurveProperty(int index, const PartCurveProperty& property);
  virtual float getValueAtLevel(const PartProperty& property) const;
  virtual float getMinValue(const PartProperty& property) const { return property.min; }
  virtual float getLevelStep(const PartProperty& property) const;
  virtual int getType() const { return type; }

  void setImages(const char* spriteName, const char* effectName);
  std::string makeStateKey(const char* suffix) const;
  int getCardsForNextLevel() const;
  bool hasAllCards() const;
  bool isOwned() const { return cards > 0 || level > 0; }
  // Below its rarity's top level with the cards the next level costs.
  bool canUpgrade() const;
  std::string getTitleText() const;
  std::string getDescriptionText() const;
  std::string getShortDescriptionText() const;
  std::string getAdValueText() const;
  std::string getAdLabelText() const;
  std::string getRarityText() const;

  int libid = 0;
  int orderid = 0;
  int type;
  std::string sprite;
  std::string effect;
  std::string title;
  std::string description;
  std::string ad;
  int price = 0;
  int rarity = 0;
  bool isDefault = false;
  int cards = 0;
  int level = 0;
  int newFlag = 0;     // 0 never obtained, 1 not yet looked at, 2 looked at
  int revealFlag = 0;  // 0 never obtained, 1 reveal to show, 2 shown
};

class LibTire : public LibPart {
 public:
  LibTire() : LibPart(PART_TIRE) {}
  PartProperty* getProperty(int index) override;
  int getPropertyCount() const override { return 4; }
  void setProperty(int index, const PartProperty& property) override;
  void setCurveProperty(int index, const PartCurveProperty& property) override;

  std::array<PartProperty, 3> properties;  // SIZE, TRACTION, SUSPENSION
  PartCurveProperty surfaceList;           // grip factor per ground kind
};

class LibEngine : public LibPart {
 public:
  LibEngine() : LibPart(PART_ENGINE) {}
  PartProperty* getProperty(int index) override;
  int getPropertyCount() const override { return 7; }  // FUEL is read by index only
  void setProperty(int index, const PartProperty& property) override;

  std::array<PartProperty, 8> properties;
  PartOutline bodyShape;
  float imageScale = 0.0f;
  std::string sound;       // without ".ogg"
  std::string soundTurbo;  // without ".ogg"
  int smokeType = 0;
  int smoke = 0;
  bool hasTurboFlutter = false;
  int powerCurve = 0;
  float acceleration = 0.0f;     // used only above 0
  float speedMultiplier = 0.0f;  // used only above 0
  float exhaustX = 0.0f;
  float exhaustY = 0.0f;
  bool hasExhaust = false;
};

enum ChassisSlotKind { SLOT_TIRE = 0, SLOT_ENGINE = 1, SLOT_DRIVER = 2, SLOT_EXHAUST = 3 };

struct ChassisSlot {
  int kind = SLOT_TIRE;
  PartOutline shape;
  int index = 0;  // the tyre's number; 0 for the other kinds
};

class LibChassis : public LibPart {
 public:
  LibChassis() : LibPart(PART_CHASSIS) {}
  PartProperty* getProperty(int index) override;
  int getPropertyCount() const override { return 6; }
  void setProperty(int index, const PartProperty& property) override;

  PartOutline bodyShape;
  float imageScale = 0.0f;
  std::vector<ChassisSlot> slots;  // in the order of the body's fixtures
  std::array<PartProperty, 6> properties;
};

using PartMap = std::map<int, std::unique_ptr<LibPart>>;

class GaragePartLibrary {
 public:
  // The instance; the first call creates and publishes it, then builds it.
  static GaragePartLibrary* getInstance();

  LibTire* findTire(int libid) const;
  LibChassis* findChassis(int libid) const;
  LibEngine* findEngine(int libid) const;
  LibPart* findPart(int libid) const;
  // In ascending libid.
  std::vector<LibTire*> getTireList() const;
  std::vector<LibChassis*> getChassisList() const;
  std::vector<LibEngine*> getEngineList() const;
  std::vector<LibPart*> getPartsOfRarity(int rarity) const;
  std::vector<LibPart*> getDefaultParts() const;

  // Credits cards; a part's first cards mark it new (see the .cpp).
  void setPartState(int libid, int cardsToAdd);
  // Raises the level by one and pays its cards; the caller checks both.
  void upgradePart(int libid);
  void markPartSeen(int libid);
  void reloadNewFlag(int libid);
  void markRevealShown(int libid);
  // True when every part holds all the cards it can use (and when empty).
  bool allPartsOwned() const;

  // The translated rarity name; empty outside 0..3.
  static std::string getRarityName(int rarity);
  // The rarity's small card face inside its glow, autoreleased.
  static cocos2d::CCSprite* createCardBackground(int rarity);

  const PartMap& parts() const { return parts_; }

  // Reads the packaged files, fills the text table, loads saved progress.
  // Public so tests can build a library of their own from fixtures.
  void build();
  GaragePartLibrary() = default;

 private:
  void loadPartStates();
  PartMap parts_;
};
