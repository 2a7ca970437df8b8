#pragma once
// The ad library reads its settings when a process first reaches it and
// keeps them; ctest runs every test in a process of its own, so a test that
// needs remote switches starts the library with them before anything else.
#include <gtest/gtest.h>

#include <string>

#include "platform/LocalSettings.h"
#include "winrt/AdBridge.h"

namespace vehicle_test {

// "brenfest" and "halloween_mode" at 1; "xmas_mode" stays absent (0).
inline void startAdLibraryWithFestivals() {
  static bool started = false;
  if (started) return;
  auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container.value().insert(
      "Settings", platform::CompositeValue{{"brenfest", std::string("1")}, {"halloween_mode", std::string("1")}}));
  getAdManager()->Initialize(1);
  started = true;
}

}  // namespace vehicle_test
