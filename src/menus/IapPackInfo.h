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

// Registers the special packs and bundles with titles in the current
// language (start-up and every language change); records are replaced, so
// the store's product ids on them are kept. In IapCatalog.cpp.
void registerIapCatalog();

// The record of a bundle number; an unknown number inserts a record that
// grants nothing.
IapPackInfo& iapPackInfo(int bundle);
