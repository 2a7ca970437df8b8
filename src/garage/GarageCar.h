#pragma once
// The car on the workbench: its key (the name of its car file), its
// definition, and the chassis picture with the tyres and engines mounted in
// its slots. Every placement keeps the definition in step; save writes the
// car file under the current key. The storage gives a new car its slot key.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "garage/GarageCarDef.h"
#include "garage/GaragePart.h"

class GarageChassis;
class GarageEngine;
class GarageTire;
class PartSlot;

// Where a car stands without a chassis picture.
inline constexpr float kEmptyCarWidth = 512.0f;
inline constexpr float kEmptyCarHeight = 256.0f;
// The parts a new car starts with.
inline constexpr int kDefaultTireId = 10;
inline constexpr int kDefaultEngineId = 21;
// The user-default int naming the chassis of a new car.
inline constexpr const char* kChassisChoiceKey = "garage_chassis_id";

// What dropPart reports through its result.
enum DropResult { DROP_NOT_PLACED = 0, DROP_PLACED = 2 };

class GarageCar : public cocos2d::CCNode {
 public:
  // A car with only its key and an empty definition: the storage and the
  // start-up build one to register or save a car.
  explicit GarageCar(std::string name);
  ~GarageCar() override;
  GarageCar(const GarageCar&) = delete;
  GarageCar& operator=(const GarageCar&) = delete;

  // The car file `name`, or a new car from the chosen chassis when there is
  // none and createIfMissing; null when neither gives a car.
  static GarageCar* create(const std::string& name, GaragePart::Delegate* delegate, bool createIfMissing);
  using cocos2d::CCNode::init;
  bool init(GaragePart::Delegate* delegate, bool createIfMissing);
  // A new car of that chassis with the default parts, written at once.
  bool setChassis(GaragePart::Delegate* delegate, int chassisId);

  std::string getName() const { return name; }
  // The storage's new key for this car; the next save goes there.
  void setName(const std::string& key) { name = key; }
  GarageCarDef* getDef() const { return def.get(); }
  int getChassisId() const { return def ? def->chassisDef.getId() : 0; }

  // Reads the car file under the current key into a fresh definition;
  // false, with the definition unchanged, when it holds no car.
  bool load();
  // Writes the car file under the current key; false when it failed or
  // when the file holds a car this one did not read or write.
  bool save();

  // Placing parts.
  GaragePart* addPartFromDef(GaragePartDef* partDef, GaragePart::Delegate* delegate, float scale);
  GaragePart* addPartAtSlot(int kind, int index, int libid, GaragePart::Delegate* delegate);
  void mountPart(GaragePart* part, PartSlot* slot, const cocos2d::CCPoint& chassisPoint);
  void assignSlot(GaragePart* part, PartSlot* slot, const cocos2d::CCPoint& physicsPoint);
  void unmountPart(GaragePart* part);
  // A dragged part let go: placed in the selected part's slot where it was
  // dropped (result DROP_PLACED), else nothing changes (DROP_NOT_PLACED).
  bool dropPart(GaragePart* part, int& result);
  // The new part takes the place of the part in slot `index` of its kind.
  bool replacePart(GaragePart* newPart, int index);
  // `point` (the part's parent frame) kept inside the part's slot box.
  cocos2d::CCPoint clampToSlot(GaragePart* part, const cocos2d::CCPoint& point);
  // Squared distances to the bottom, right, left and top edges of the slot.
  void getSlotEdgeDistances(GaragePart* part, const cocos2d::CCPoint& point, float distances[4]);

  // Selection and what shows it.
  void showMoveArrows(bool visible);
  void selectPart(GaragePart* part);
  void setFocusHighlight(bool on);
  GaragePart* partAtTouch(cocos2d::CCTouch* touch);
  GaragePart* partAtPoint(const cocos2d::CCPoint& carPoint);

  GarageEngine* getEngine() const;
  GarageTire* getTireAtSlot(int index) const;
  GarageChassis* getChassis() const { return chassis; }
  GaragePart* getSelected() const { return selected; }
  const std::vector<GaragePart*>& getMountedParts() const { return mountedParts; }
  cocos2d::CCSize getBoundingSize();
  // A static picture of the car for the garage's main screen.
  cocos2d::CCNode* createSnapshot();
  // After an upgrade of the part's record: its copies on the car are retuned.
  void refreshPartsOf(GaragePart* part);

  // The four move arrows, null until first shown.
  cocos2d::CCSprite* arrowDown = nullptr;
  cocos2d::CCSprite* arrowRight = nullptr;
  cocos2d::CCSprite* arrowLeft = nullptr;
  cocos2d::CCSprite* arrowUp = nullptr;
  bool isNew = false;
  cocos2d::CCMenu* getMenu() const { return menu; }

 protected:
  std::string name;
  std::unique_ptr<GarageCarDef> def;
  GarageChassis* chassis = nullptr;
  std::vector<GaragePart*> mountedParts;
  cocos2d::CCMenu* menu = nullptr;
  GaragePart* selected = nullptr;
  // The text this car last read from or wrote to its file: the one car file
  // a save may replace. A rename by the storage carries it along.
  std::optional<std::string> storedText;

 private:
  bool placeChassis(int chassisId, GaragePart::Delegate* delegate);
  cocos2d::CCPoint toChassisFrame(const GaragePart* part, const cocos2d::CCPoint& point) const;
  cocos2d::CCPoint fromChassisFrame(const GaragePart* part, const cocos2d::CCPoint& point) const;
  void createMoveArrows();
};
