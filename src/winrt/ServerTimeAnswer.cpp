#include "winrt/ServerTimeAnswer.h"

#include <cstddef>

namespace {

constexpr std::size_t kMaxBodyBytes = 64;
constexpr std::size_t kMaxDigits = 19;  // fits a signed 64-bit number
constexpr std::int64_t kEarliestMs = 1577836800000;  // 2020-01-01T00:00:00Z
constexpr std::int64_t kLatestMs = 4102444800000;    // 2100-01-01T00:00:00Z

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::int64_t> checkServerTimeAnswer(int status, std::string_view body) {
  if (status < 200 || status > 299) return std::nullopt;
  if (body.size() > kMaxBodyBytes) return std::nullopt;
  while (!body.empty() && isBlank(body.front())) body.remove_prefix(1);
  while (!body.empty() && isBlank(body.back())) body.remove_suffix(1);
  if (body.empty() || body.size() > kMaxDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
    // 19 digits can exceed the 64-bit range; anything past the upper bound
    // is refused anyway, so stop before it could overflow.
    if (value > kLatestMs) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < kEarliestMs || value >= kLatestMs) return std::nullopt;
  return value;
}
