#pragma once
// Posting JSON to the ad server.
#include <optional>
#include <string>

#include "platform/Async.h"

namespace korvane::adsdk {

// Posts `json` to baseUrl + path once, with the platform's time-outs and
// size limit. Completes with the answer's text on a 2xx status, else with
// nothing after a log line; it never fails. Only the path is logged: the
// server's address is configuration, not log material.
platform::Async<std::optional<std::string>> postJsonAsync(const std::string& baseUrl, const std::string& path,
                                                          std::string json);

}  // namespace korvane::adsdk
