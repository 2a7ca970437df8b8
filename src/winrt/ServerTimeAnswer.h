#pragma once
// The strict check of a server-time answer. The server sends the current
// time in milliseconds since 1970 as a bare decimal number; anything else
// (an error page, a captive-portal login page, seconds instead of
// milliseconds, a clock decades off) must not reach the game's clock.
#include <cstdint>
#include <optional>
#include <string_view>

// The milliseconds of a valid answer, or nothing. Valid: a 2xx status, a body
// of at most 64 bytes that, after trimming ASCII blanks, is 1 to 19 decimal
// digits whose value lies from 2020-01-01 up to (not including) 2100-01-01.
std::optional<std::int64_t> checkServerTimeAnswer(int status, std::string_view body);
