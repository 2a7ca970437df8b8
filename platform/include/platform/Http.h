#pragma once
// A small HTTP client for the server time and the ad library's exchanges.
//
// Every request completes exactly once: with a response of any status (the
// caller judges the status) or with an error for a transport failure, a
// time-out, a body above 4 MiB or a broken body. Redirects are not
// followed. Only http and https; https always verifies the server against
// the system's certificate authorities. Time-outs come from the host
// configuration (connect 5 s, read 10 s, write 10 s by default); at exit a
// request still under way after 2 s is broken off as canceled (shutdown()).
// Addresses and bodies are never written to the log.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Async.h"

namespace platform {

struct HttpResponse {
  int status = 0;
  std::string reason;
  std::string body;
};

inline constexpr std::size_t kMaxHttpBodyBytes = 4u << 20;

Async<HttpResponse> httpGet(std::string_view url);
// Sends `body` with "Content-Type: application/json; charset=utf-8".
Async<HttpResponse> httpPostJson(std::string_view url, std::string body);

// Tests: sees every request's method and address before it is sent (a null
// function removes the observer).
void setHttpRequestObserver(std::function<void(std::string_view method, std::string_view url)> observer);

}  // namespace platform
