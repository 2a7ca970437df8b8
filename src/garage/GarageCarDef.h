#pragma once
// A custom car as data: one chassis plus tyres and engines, each naming a
// part-library record by id, with its mount position, slot and tune values.
// Car files hold one line of compact JSON written by toJson.
#include <map>
#include <string>
#include <vector>

#include "cocos2d.h"

// A part sits at most this far from the chassis centre along either axis;
// car files keep positions inside it, so what is written reads back.
inline constexpr float kLargestPartOffset = 10000.0f;

class GaragePartDef {
 public:
  virtual ~GaragePartDef() = default;

  virtual int getId() const { return id; }
  virtual void setId(int value) { id = value; }
  virtual int getType() const { return type; }
  virtual cocos2d::CCPoint getPosition() const { return position; }
  virtual void setPosition(float x, float y) { position = cocos2d::CCPoint(x, y); }
  virtual void setSlot(int value) { slot = value; }
  virtual int getSlot() const { return slot; }
  // Names are matched without regard to ASCII letter case; a name without a
  // tune value answers 0.
  virtual int getProperty(const std::string& name) const;
  virtual void setProperty(const std::string& name, int value);

  // Copies everything, the tune values included.
  void assign(const GaragePartDef& other);

  int id = 0;
  int slot = 0;
  int type;
  cocos2d::CCPoint position{0.0f, 0.0f};
  std::map<std::string, int> tuneValues;  // upper-case names, byte order

 protected:
  explicit GaragePartDef(int partType) : type(partType) {}
  GaragePartDef(const GaragePartDef&) = default;
  GaragePartDef& operator=(const GaragePartDef&) = default;
};

class GarageChassisDef : public GaragePartDef {
 public:
  GarageChassisDef() : GaragePartDef(0) {}
};

class GarageTireDef : public GaragePartDef {
 public:
  GarageTireDef() : GaragePartDef(1) {}
  // The tuned size: the record's first property at this tyre's "SIZE"
  // steps; 0 when the id names no tyre record.
  float getSize() const;
};

class GarageEngineDef : public GaragePartDef {
 public:
  GarageEngineDef() : GaragePartDef(2) {}
};

class GarageCarDef {
 public:
  GarageCarDef() = default;
  virtual ~GarageCarDef();
  GarageCarDef(const GarageCarDef&) = delete;
  GarageCarDef& operator=(const GarageCarDef&) = delete;

  // Reads the car file `name`; false when it is missing, empty or no car.
  bool loadFromFile(const std::string& name);
  // The car file's line, ending in a line feed.
  std::string toJson() const;
  // Fills this (fresh) definition from a car file's text. False, with
  // nothing changed, for a text under 10 bytes, one that does not parse or
  // one that is no JSON object. Mistyped members read as missing.
  bool fromJson(const std::string& text);

  // Takes ownership; a definition already held is not added twice.
  void addPart(GaragePartDef* def);
  // Gives ownership back to the caller; false when it was not held.
  bool removePart(GaragePartDef* def);

  // Borrowed pointers, in the order of partDefs.
  std::vector<GarageTireDef*> getTires() const;
  std::vector<GarageEngineDef*> getEngines() const;

  GarageChassisDef chassisDef;
  // The tyres and engines, owned, in the order they were added.
  std::vector<GaragePartDef*> partDefs;
};
