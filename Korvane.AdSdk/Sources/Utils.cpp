/*
 * Sends one JSON post and turns its outcome into an optional string. Both continuations run on the
 * thread pool after postJsonAsync has returned: one sorts answers by status, the other handles
 * platform errors such as a request that got no answer. Each failure path logs its cause here,
 * because the caller receives only an empty optional.
 */
#include "Utils.h"

#include "Logger.h"
#include "platform/Http.h"
#include "platform/WorkItem.h"

namespace korvane::adsdk {
namespace {

// Allocated once and not deleted, so a continuation still running while the process exits can log.
const Logger& log() {
  static const Logger* logger = new Logger("Utils");
  return *logger;
}

// Stands in when the answer carries no reason phrase, as with HTTP/2.
const char* standardReason(int status) {
  switch (status) {
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Unknown";
  }
}

}  // namespace

platform::Async<std::optional<std::string>> postJsonAsync(const std::string& baseUrl, const std::string& path,
                                                          std::string json) {
  using Answer = std::optional<std::string>;
  return platform::httpPostJson(baseUrl + path, std::move(json))
      .then(platform::threadPool(),
            [path](const platform::HttpResponse& response) -> Answer {
              // An empty 2xx body still yields a string, so callers can tell it from a failure.
              if (response.status >= 200 && response.status <= 299) return response.body;
              const std::string reason = response.reason.empty() ? standardReason(response.status) : response.reason;
              log().error("HTTP post to " + path + " unsuccessful: " + reason);
              return std::nullopt;
            })
      .onError(platform::threadPool(), [path](const platform::PlatformError& error) -> Answer {
        log().error("HTTP post to " + path + " failed: " + error.message());
        return std::nullopt;
      });
}

}  // namespace korvane::adsdk
