#include "garage/GarageCar.h"

#include "garage/GarageFiles.h"

GarageCar::GarageCar(std::string name) : name(std::move(name)), def(std::make_unique<GarageCarDef>()) {}

GarageCar::~GarageCar() = default;

bool GarageCar::save() const { return def && writeFile(name, def->toJson()); }
