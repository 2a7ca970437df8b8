#pragma once
// The registry of the shop's special packs and bundles, by bundle number.
#include <map>
#include <string>

struct IapPackInfo {
  int gems = 0;
  int coins = 0;
  int vehicleIndex = -1;  // vehicle to unlock, -1 none
  int stageIndex = -1;    // stage to unlock, -1 none
  int goldChests = 0;
  int silverChests = 0;
  int redChests = 0;
  unsigned char garageUnlocks = 0;
  std::string productId;
  std::string title;
  std::string imageKey;
};

extern std::map<int, IapPackInfo> iapPackRegistry;

// Builds the registry with translated titles. The shop fills in the packs;
// until then it is empty.
void registerIapCatalog();

// The record of a bundle number; an unknown number inserts a record that
// grants nothing.
IapPackInfo& iapPackInfo(int bundle);
