#pragma once
// The way into the ad library: free functions that activate the library
// for each call, make one call and let go. Nothing is cached, so a
// library that appears or fails later is noticed on the next call. Every
// wrapper but getAdManager turns a failure into its default and a
// "WinRT Exception: " line; game code never sees one.
#include <string>

#include "AdSdk.h"

// The library's single instance (it lives as long as the process). Throws
// platform::PlatformError when the library or its class cannot be activated;
// callers in the host guard each call.
korvane::adsdk::IAdManagerClass* getAdManager();

// Banners, unless the game is ad-free (then the library is not touched).
// The game's showBanners and hideBanners (foundation/HostServices.h).
void showAdBanners();
void hideAdBanners();

bool isVideoAvailable();
// Whether a rewarded video is on screen now.
bool isVideoShowing();

// A remote setting by key; the caller's default when the key is missing,
// the library is missing or not initialised, or anything fails. The game's
// remoteSettingInt and remoteSettingString (foundation/HostServices.h).
int adSettingInt(const std::string& key, int defaultValue);
std::string adSettingString(const std::string& key, const std::string& defaultValue);
