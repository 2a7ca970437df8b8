/*
 * Lets a vehicle test set the stage's answers by writing plain fields: each override answers from
 * its field, and whatever has no override here stays CountrySide's.
 */
#pragma once
// CountrySide with the stage questions a vehicle asks made settable.
#include "world/stages/ProceduralStages.h"

namespace vehicle_test {

struct TestStage : StageCountrySide {
  bool toxic = false;
  bool corrosive = false;
  int gameMode = 0;
  int stageId = 1;
  bool loops = false;
  bool floor = false;
  float floorHeight = -100.0f;
  bool belts = false;
  bool driverLight = false;
  int terrainKind = -1;  // -1: CountrySide's
  bool hotGround = false;
  bool isToxic() override { return toxic; }
  bool isCorrosive() override { return corrosive; }
  int getGameMode() override { return gameMode; }
  int getStageId() override { return stageId; }
  bool hasLoops() override { return loops; }
  bool hasFloorFunction() override { return floor; }
  // The argument is ignored, so the floor is level at floorHeight.
  float getFloorHeight(float) override { return floorHeight; }
  bool hasConveyorBelts() override { return belts; }
  bool hasDriverLight() override { return driverLight; }
  // A negative kind asks the base class, so 0 can still be set: 0 returns 0, -1 returns
  // CountrySide's own.
  int getTerrainKind() override { return terrainKind < 0 ? StageCountrySide::getTerrainKind() : terrainKind; }
  bool hasHotGround() override { return hotGround; }
};

}  // namespace vehicle_test
