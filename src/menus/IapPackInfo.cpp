/*
 * Stores the packs in a std::map, so returned references survive later insertions.
 */
#include "menus/IapPackInfo.h"

std::map<int, IapPackInfo> iapPackRegistry;

IapPackInfo& iapPackInfo(int bundle) { return iapPackRegistry[bundle]; }
