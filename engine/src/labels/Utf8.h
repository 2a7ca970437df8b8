#pragma once
// UTF-8 helpers shared by the labels and the text field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d::text {

// Decodes UTF-8; malformed bytes (bad lead or continuation bytes, overlong
// forms, surrogates, values past U+10FFFF) are skipped one byte at a time.
std::vector<char32_t> decodeUtf8(std::string_view utf8);
// The same into `out`, replacing what it held (its storage is reused).
void decodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(const std::vector<char32_t>& codePoints);

// Byte length of the last complete character of a well-formed UTF-8 string
// (1 for a stray byte), 0 for an empty string.
size_t lastCharacterLength(std::string_view utf8);

}  // namespace cocos2d::text
