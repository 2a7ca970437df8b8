#pragma once
// The ad library reads its settings when a process first reaches it and
// keeps them. ctest runs every test in a process of its own, where the first
// test to ask starts the library with the settings it needs; when a whole
// test binary runs as one process, a test that finds the library already
// running with other settings skips instead of failing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/HostServices.h"
#include "platform/LocalSettings.h"
#include "platform/Error.h"
#include "winrt/AdBridge.h"
#include "winrt/PlatformHostServices.h"

namespace vehicle_test {

// True when the library answers every given setting with the given value.
// The game reads them through the host services, installed here as the
// application installs them.
inline bool startAdLibraryWith(const platform::CompositeValue& settings) {
  static bool started = false;
  if (!started) {
    started = true;
    installHostServices(platformHostServices());
    auto container =
        platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
    if (container && container.value().insert("Settings", settings)) {
      try {
        getAdManager()->Initialize(1);
      } catch (const platform::PlatformError&) {
        // already initialised by an earlier test of this process
      }
    }
  }
  for (const auto& [key, value] : settings) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text || adSettingString(key, "") != *text) return false;
  }
  return true;
}

// "brenfest" and "halloween_mode" at 1; "xmas_mode" stays absent (0).
inline bool startAdLibraryWithFestivals() {
  return startAdLibraryWith({{"brenfest", std::string("1")}, {"halloween_mode", std::string("1")}});
}

}  // namespace vehicle_test
