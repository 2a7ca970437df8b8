/*
 * Gives the ad tests access to the library through platform activation, to the values it stores,
 * and to a loopback server that plays its backend. The accessors register the component library
 * before they activate anything, so a test may start with either one. ServerFixture redirects the
 * library's base address for as long as it lives, and its request queries read what the server has
 * recorded so far.
 */
#pragma once
// Shared helpers of the ad library's tests: the real library activated from
// its build path, its settings container, and bounded waits.
#include <json/json.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "AdSdk.h"
#include "loopback_server.h"
#include "platform/Activation.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "platform/LocalSettings.h"
#include "program_folder.h"

namespace ads_test {

using korvane::adsdk::IAdManagerClass;
using korvane::adsdk::IAdManagerStatic;
using korvane::adsdk::IProvidersStatic;
using platform::PlatformString;

inline void registerLibrary() { platform::registerComponentLibrary("Korvane.AdSdk", test_paths::besideProgram(ADWICK_LIBRARY_PATH)); }

// The library's single instance, through activation as the game gets it.
inline IAdManagerClass& adManager() {
  registerLibrary();
  return *platform::activationFactory<IAdManagerStatic>(korvane::adsdk::kAdManagerClassName)->Instance();
}

inline platform::FactoryRef<IProvidersStatic> providers() {
  registerLibrary();
  return platform::activationFactory<IProvidersStatic>(korvane::adsdk::kProvidersClassName);
}

inline platform::SettingsContainer libraryContainer() {
  return platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always).value();
}

// A missing key and a value of another type both give nullopt, so a test can't tell the two apart
// here.
inline std::optional<std::string> storedString(const char* key) {
  const auto value = libraryContainer().lookup(key);
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(*value);
}

inline std::optional<std::int32_t> storedInt(const platform::SettingsContainer& container, const std::string& key) {
  const auto value = container.lookup(key);
  if (!value || !std::holds_alternative<std::int32_t>(*value)) return std::nullopt;
  return std::get<std::int32_t>(*value);
}

// Polls until `done` holds or ten seconds pass.
inline bool waitUntil(const std::function<bool()>& done) {
  // The condition is tested before the clock, so one that already holds returns without sleeping.
  // It runs on the calling thread, which lets callers drain UI work inside it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Only PlatformError is turned into text; an exception of another type passes through to the test.
inline std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::PlatformError& error) {
    return error.message();
  }
  return "(no error)";
}

inline Json::Value parseJson(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  return root;
}

// The server of an exchange: the library's production address points at a
// loopback server, and the network reads as online.
class ServerFixture {
 public:
  // The routes below start with /adwick/ because the base address set here ends in it.
  ServerFixture()
      : base_("ad_server_base_url", server_.url("/adwick/")), online_("network", std::string("online")) {}

  veltrax_test::LoopbackServer& server() { return server_; }

  void answerStartup(const std::string& json, int status = 200) {
    server_.route("POST", "/adwick/api/startup_request",
                  veltrax_test::Reply::with(status, json, "application/json"));
  }

  // Counts exact path matches over the whole recorded list, not since the previous call.
  std::size_t requestsTo(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server_.requests())
      if (request.path == path) ++count;
    return count;
  }

  // Walks the full list and overwrites the result at each match, so the latest one remains;
  // nullopt means no request had that path.
  std::optional<veltrax_test::RecordedRequest> lastRequestTo(const std::string& path) const {
    std::optional<veltrax_test::RecordedRequest> found;
    for (const auto& request : server_.requests())
      if (request.path == path) found = request;
    return found;
  }

 private:
  // Must stay the first member: base_ is initialised from server_.url(), and reverse destruction
  // keeps the server alive until both overrides are gone.
  veltrax_test::LoopbackServer server_;
  platform::ScopedHostValue base_;
  platform::ScopedHostValue online_;
};

// An answer with everything the exchange reads.
inline std::string fullAnswer() {
  // Numbers appear both bare (position 2.7) and quoted (start_count "3"), and both arrays hold a
  // bare number among their objects, so a reader has to check types entry by entry. The ads_config
  // value is itself JSON text, {"a":1} once unescaped.
  return R"({
    "application": {"providers": "smaato,pubcenter", "providers_int": "adduplexInt", "providers_vid": "vungleVid,pubcenterVid"},
    "promotions": [
      {"guid": "0f8fad5b-d9cb-469f-a165-70867728950e", "click_url": "https://example.com/game", "type": "html",
       "position": 2.7, "start_count": "3", "targetPackageName": "Other.Game", "promo_placement": "1", "reshow": "0", "html": "<b>hi</b>"},
      {"guid": "not-a-guid", "click_url": "https://example.com/x"},
      {"guid": "7c9e6679-7425-40de-944b-e07fc1f90ae7", "click_url": "ms-store:abc"},
      17
    ],
    "news": {"new": 4, "popup": ["\"Winter update\" is here", "second"]},
    "settings": [{"nitro_price": "45"}, {"ads_config": "{\"a\":1}"}, {}, 5, {"kv_value": "1"}]
  })";
}

}  // namespace ads_test
