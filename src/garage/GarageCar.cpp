#include "garage/GarageCar.h"

#include "garage/GarageFiles.h"

GarageCar::GarageCar(std::string name) : name(std::move(name)), def(std::make_unique<GarageCarDef>()) {}

GarageCar::~GarageCar() = default;

bool GarageCar::load() {
  std::string text;
  auto loaded = std::make_unique<GarageCarDef>();
  if (!readCarFile(name, text) || !loaded->fromJson(text)) return false;
  def = std::move(loaded);
  storedText = text;
  return true;
}

bool GarageCar::save() {
  if (!def) return false;
  const std::string text = def->toJson();
  if (!writeCarFile(name, text, storedText ? &*storedText : nullptr)) return false;
  storedText = text;
  return true;
}
