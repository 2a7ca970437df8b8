#pragma once
// The flag picture of each language, indexed by language id (1 to 18);
// entry 0 is empty. The settings popup, the language dialog and the language
// menu all draw their flags from here.
#include <array>

inline constexpr int kLanguageCount = 18;

extern const std::array<const char*, kLanguageCount + 1> languageFlagSprites;

// The flag of a language id; "" for an id outside the table.
const char* languageFlagSprite(int languageId);
