#pragma once
// What every built vehicle answers the run through the base class's small
// per-vehicle operations: the density factor of the trees and ice shards
// placed for it, the strength of the haunted lightning's push, whether the
// vampire driver wears his cape, and its start push. A vehicle that lands
// adds its row; the table tests fail until it does.
#include <array>

namespace vehicle_test {

enum class StartPush { impulse, force, none };

struct BuiltVehicle {
  int index = -1;
  const char* name = "";
  float treeFactor = 1.0f;       // getFactorA
  float lightningFactor = 1.0f;  // getLightningPushFactor
  bool cape = true;              // allowsCape
  StartPush push = StartPush::impulse;
};

// Sized by its rows: a vehicle landing adds its row and nothing else.
inline constexpr auto kBuiltVehicles = std::to_array<BuiltVehicle>({
    {.index = 1, .name = "jeep", .treeFactor = 0.85f},
    {.index = 2, .name = "motocross bike", .treeFactor = 1.2f},
    {.index = 3, .name = "monster truck", .treeFactor = 0.45f},
    {.index = 4, .name = "tractor", .treeFactor = 0.75f, .lightningFactor = 2.5f},
    {.index = 5, .name = "hippie van", .treeFactor = 0.35f, .lightningFactor = 2.0f, .push = StartPush::force},
    {.index = 6, .name = "one-wheeler", .treeFactor = 0.7f, .lightningFactor = 1.2f},
    {.index = 7, .name = "quad bike"},
    {.index = 8, .name = "trophy truck", .treeFactor = 0.95f, .lightningFactor = 1.6f, .push = StartPush::force},
    {.index = 9, .name = "tourist bus", .treeFactor = 0.35f, .cape = false, .push = StartPush::force},
    {.index = 10, .name = "race car", .treeFactor = 0.95f, .lightningFactor = 2.0f, .push = StartPush::force},
    {.index = 12, .name = "police car", .treeFactor = 0.35f, .lightningFactor = 1.8f, .push = StartPush::force},
    {.index = 13, .name = "ambulance", .treeFactor = 0.35f, .lightningFactor = 1.5f, .push = StartPush::force},
    {.index = 14, .name = "electric car", .treeFactor = 0.5f, .cape = false, .push = StartPush::force},
    {.index = 15, .name = "diesel truck", .treeFactor = 0.65f, .lightningFactor = 2.0f, .push = StartPush::force},
    {.index = 16, .name = "rally car", .treeFactor = 0.85f, .lightningFactor = 2.0f, .push = StartPush::force},
    {.index = 17, .name = "dragster", .treeFactor = 2.75f, .lightningFactor = 2.5f, .cape = false},
    {.index = 18, .name = "fire truck", .treeFactor = 0.5f, .cape = false, .push = StartPush::force},
    {.index = 19, .name = "chopper", .treeFactor = 1.2f},
    {.index = 22, .name = "snowmobile", .treeFactor = 2.0f, .lightningFactor = 2.0f},
    {.index = 24, .name = "truck", .treeFactor = 0.35f, .cape = false, .push = StartPush::force},
    {.index = 25, .name = "dune buggy", .treeFactor = 0.95f, .lightningFactor = 1.6f, .push = StartPush::force},
    {.index = 27, .name = "mini bike", .treeFactor = 1.2f, .push = StartPush::none},
    {.index = 28, .name = "big monster", .treeFactor = 0.5f, .cape = false, .push = StartPush::force},
    {.index = 31, .name = "hot rod", .treeFactor = 0.5f, .cape = false, .push = StartPush::force},
    {.index = 21, .name = "tank", .treeFactor = 0.6f, .lightningFactor = 0.5f, .cape = false},
    {.index = 23, .name = "super offroad", .treeFactor = 0.6f, .lightningFactor = 0.5f, .cape = false},
    {.index = 30, .name = "moon lander", .treeFactor = 0.6f, .lightningFactor = 2.0f, .cape = false},
    {.index = 26, .name = "hovercraft", .treeFactor = 0.85f, .cape = false},
    {.index = 11, .name = "screw vehicle", .treeFactor = 0.6f, .lightningFactor = 0.5f, .cape = false},
    {.index = 33, .name = "sleigh", .treeFactor = 0.35f, .push = StartPush::force},
    {.index = 20, .name = "lowrider", .treeFactor = 0.35f, .lightningFactor = 1.8f},
    {.index = 29, .name = "train", .treeFactor = 0.35f, .push = StartPush::force},
    {.index = 32, .name = "rocket car", .treeFactor = 0.85f, .lightningFactor = 2.0f, .push = StartPush::force},
});

}  // namespace vehicle_test
