#pragma once
// The car on the workbench, as data: its key (the name of its car file) and
// its definition. The storage gives a new car its slot key; save writes the
// car file under the current key.
#include <memory>
#include <optional>
#include <string>

#include "garage/GarageCarDef.h"

class GarageCar {
 public:
  explicit GarageCar(std::string name);
  virtual ~GarageCar();
  GarageCar(const GarageCar&) = delete;
  GarageCar& operator=(const GarageCar&) = delete;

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

 protected:
  std::string name;
  std::unique_ptr<GarageCarDef> def;
  // The text this car last read from or wrote to its file: the one car file
  // a save may replace. A rename by the storage carries it along.
  std::optional<std::string> storedText;
};
