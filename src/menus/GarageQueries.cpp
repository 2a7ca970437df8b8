/*
 * Holds the installed callbacks and tests each before the call, since calling an empty
 * std::function throws.
 */
#include "menus/GarageQueries.h"

#include <utility>

namespace {
GarageQueries installedQueries;
}  // namespace

void setGarageQueries(GarageQueries queries) { installedQueries = std::move(queries); }

bool selectedGarageCarLoads() { return installedQueries.selectedCarLoads && installedQueries.selectedCarLoads(); }

bool allGaragePartsOwned() { return installedQueries.allPartsOwned && installedQueries.allPartsOwned(); }
