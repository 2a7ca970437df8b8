#pragma once
// Fills a translated text safely. A translation is data, not a trusted
// printf format: its conversions are checked against the arguments' types
// and filled by type (the i-th integer into the i-th %d, the i-th string
// into the i-th %s, the i-th number into the i-th %.Nf), so a translation
// that orders them differently still gets each value where it wants it. A
// text whose conversions do not match the arguments falls back to the
// English key.
#include <string>
#include <variant>
#include <vector>

using TextArg = std::variant<int, std::string, double>;

// Looks the key up and fills it; "%%" gives "%".
std::string formatTranslated(const char* key, const std::vector<TextArg>& args);

// Fills `text` by type; false (and `out` untouched) when its conversions are
// not exactly %d, %i, %s and %.Nf (N of one digit) matching the arguments'
// types and counts.
bool fillByType(const char* text, const std::vector<TextArg>& args, std::string& out);
