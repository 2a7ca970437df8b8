#include "winrt/LiveTileNotifier.h"

LiveTileNotifier* LiveTileNotifier::getInstance() {
  static LiveTileNotifier instance;
  return &instance;
}

void LiveTileNotifier::update() { ++m_updateCount; }
