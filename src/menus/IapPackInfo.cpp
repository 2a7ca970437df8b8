#include "menus/IapPackInfo.h"

std::map<int, IapPackInfo> iapPackRegistry;

void registerIapCatalog() { iapPackRegistry.clear(); }

IapPackInfo& iapPackInfo(int bundle) { return iapPackRegistry[bundle]; }
