#pragma once
// Base64 (RFC 4648) decoding of remote configuration values. Never fails:
// decoding stops at "=" or at the first character outside the alphabet.
#include <string>
#include <string_view>

std::string base64Decode(std::string_view text);
