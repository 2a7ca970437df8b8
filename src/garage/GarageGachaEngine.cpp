#include "garage/GarageGachaEngine.h"

GarageGachaEngine* GarageGachaEngine::instance = nullptr;

GarageGachaEngine::GarageGachaEngine() {
  if (!instance) instance = this;
}

GarageGachaEngine::~GarageGachaEngine() {
  if (instance == this) instance = nullptr;
}

void GarageGachaEngine::init() { initialised = true; }
