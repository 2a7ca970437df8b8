#include "foundation/SaveFile.h"

int SaveFile::loadRequests = 0;
int SaveFile::saveRequests = 0;

void SaveFile::load() { ++loadRequests; }
void SaveFile::save() { ++saveRequests; }
