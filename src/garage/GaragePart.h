#pragma once
// The sprites of the workbench: a tyre, an engine or a chassis picture bound
// to its part-library record and, once placed, to its part definition. The
// car (GarageCar) mounts tyres and engines in the chassis's slots.
#include <memory>

#include "cocos2d.h"
#include "foundation/QZSprite.h"
#include "garage/GarageCarDef.h"

class LibPart;
class LibTire;
class LibEngine;
class PartSlot;

// Z-orders on the car: a chassis between its engine and its tyres, and the
// selected part above all of them.
inline constexpr int kTireZOrder = 10;
inline constexpr int kEngineZOrder = 5;
inline constexpr int kChassisZOrder = 8;
inline constexpr int kSelectedPartZOrder = 1000;
// Opacity of a part that is not selected.
inline constexpr GLubyte kDimmedPartOpacity = 90;
// The part pictures are drawn for this many points per metre of image scale.
inline constexpr float kPartPixelsPerUnit = 128.0f;
// The workbench's effect, played after every placement.
inline constexpr const char* kWrenchSound = "audio/wrench.ogg";

// Plays a garage effect with the garage's parameters, while sound is on.
void playGarageEffect(const char* file);

class GaragePart : public QZSprite {
 public:
  // The workshop screen's listener; the workbench only carries it.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onPartSelected(GaragePart* part) = 0;
  };

  ~GaragePart() override;

  virtual GaragePart* createCopy() = 0;
  virtual void refresh(bool animate);
  virtual void setDimmed(bool value);
  virtual bool isDimmed() const { return dimmed; }
  virtual void setPositionWithOffset(const cocos2d::CCPoint& point);
  virtual void setOffset(const cocos2d::CCPoint& value) { offset = value; }

  // A fresh definition of the record's class, tuned to the record's level.
  void buildDef();
  // Tunes every adjustable property to the record's level + 1.
  void applyLevels();
  void rememberPosition() { homePosition = getPosition(); }
  void bringToFront();
  bool isNotOwned() const;

  LibPart* getLibPart() const { return libPart; }
  GaragePartDef* getDef() const { return def; }
  // The part takes the definition over when it is not the car's.
  void setDef(GaragePartDef* value, bool owned);
  // Ownership moves between the part and the car's definition.
  GaragePartDef* releaseOwnedDef() { return ownedDef.release(); }
  void adoptDef(GaragePartDef* value);
  bool ownsDef() const { return ownedDef != nullptr; }

  PartSlot* getSlot() const { return slot; }
  void setSlot(PartSlot* value) { slot = value; }
  Delegate* getDelegate() const { return delegate; }
  int getHomeZOrder() const { return zOrder; }

  LibPart* libPart = nullptr;
  cocos2d::CCPoint homePosition;
  cocos2d::CCPoint offset;
  bool isFromBar = false;

 protected:
  GaragePart(LibPart* record, Delegate* listener, int order) : libPart(record), delegate(listener), zOrder(order) {}
  // Loads the record's picture; false when it cannot be loaded.
  bool initWithRecord();
  void spin();
  // The picture's width in texels; the scales are set per texel.
  float textureWidth();

  GaragePartDef* def = nullptr;
  std::unique_ptr<GaragePartDef> ownedDef;
  PartSlot* slot = nullptr;
  Delegate* delegate = nullptr;
  bool dimmed = false;
  int zOrder = 0;
};

class GarageTire : public GaragePart {
 public:
  // Null when the record is null or its picture cannot be loaded.
  static GarageTire* create(LibTire* record, Delegate* delegate);
  GaragePart* createCopy() override;
  void refresh(bool animate) override;
  LibTire* getTire() const;

 private:
  using GaragePart::GaragePart;
  void applySize(float size);
};

class GarageEngine : public GaragePart {
 public:
  static GarageEngine* create(LibEngine* record, Delegate* delegate);
  GaragePart* createCopy() override;
  LibEngine* getEngine() const;

 private:
  using GaragePart::GaragePart;
};

// The size a tyre is drawn at: its tuned size when the record's SIZE is
// adjustable, else the record's own value.
float tireDrawSize(const LibTire& record, const GaragePartDef* def);
