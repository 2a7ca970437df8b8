#pragma once
// What the menus ask of the garage, which sits above them. The garage
// installs the answers at start-up (installGarageMenuHooks); an answer not
// installed is false.
#include <functional>

struct GarageQueries {
  // Whether the selected garage slot holds a car that loads.
  std::function<bool()> selectedCarLoads;
  // Whether every part of the part library has all its cards.
  std::function<bool()> allPartsOwned;
};

void setGarageQueries(GarageQueries queries);

bool selectedGarageCarLoads();
bool allGaragePartsOwned();
