#include "winrt/AdBridge.h"

#include <exception>

#include "foundation/GameState.h"
#include "platform/Activation.h"
#include "platform/DebugOutput.h"
#include "platform/Error.h"
#include "platform/String.h"

namespace {

using korvane::adsdk::IAdManagerClass;
using korvane::adsdk::IAdManagerStatic;

void logAdLibraryFailure(const std::string& message) { platform::debugOutput("WinRT Exception: " + message); }

// Runs one call into the library; on any failure logs it and gives `fallback`.
template <class T, class Call>
T guarded(T fallback, Call&& call) {
  try {
    return call(*getAdManager());
  } catch (const platform::PlatformError& error) {
    logAdLibraryFailure(error.message());
  } catch (const std::exception& error) {
    logAdLibraryFailure(error.what());
  }
  return fallback;
}

}  // namespace

IAdManagerClass* getAdManager() {
  // The factory is asked anew every time and released before returning.
  return platform::activationFactory<IAdManagerStatic>(korvane::adsdk::kAdManagerClassName)->Instance();
}

void showAdBanners() {
  if (adFreeFlag) return;
  guarded(false, [](IAdManagerClass& manager) {
    manager.ShowBanners();
    return true;
  });
}

void hideAdBanners() {
  if (adFreeFlag) return;
  guarded(false, [](IAdManagerClass& manager) {
    manager.HideBanners();
    return true;
  });
}

bool isVideoAvailable() {
  return guarded(false, [](IAdManagerClass& manager) { return manager.IsVideoAvailable(); });
}

bool isVideoShowing() {
  return guarded(false, [](IAdManagerClass& manager) { return manager.IsVideoShowing(); });
}

int adSettingInt(const std::string& key, int defaultValue) {
  return guarded(defaultValue, [&](IAdManagerClass& manager) {
    return static_cast<int>(manager.GetIntSetting(platform::PlatformString::fromUtf8(key), defaultValue));
  });
}

std::string adSettingString(const std::string& key, const std::string& defaultValue) {
  return guarded(defaultValue, [&](IAdManagerClass& manager) {
    const platform::PlatformString value = manager.GetStringSetting(platform::PlatformString::fromUtf8(key),
                                                                    platform::PlatformString::fromUtf8(defaultValue));
    // The library gives the default for a missing key; a null answer is no value at all.
    return value.isNull() ? defaultValue : value.toUtf8();
  });
}
