#pragma once
// Small string helpers and the user's language.
#include <string>

// Replaces every occurrence, left to right, resuming after each inserted
// replacement; an empty search text changes nothing.
void replaceAll(std::string& text, const std::string& search, const std::string& replacement);

// The language part of the user's first preferred language ("de" for
// "de-AT"): a tag longer than two characters keeps its first two.
std::string systemLanguageCode();
