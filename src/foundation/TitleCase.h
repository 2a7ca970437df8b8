#pragma once
// Names written in capitals (the vehicles' names) shown inside a sentence:
// each word keeps its first letter and the rest goes to lower case, in the
// scripts the game's texts use that have letter case (Latin and Cyrillic).
// Letters without case (Chinese, Japanese, Korean, Devanagari, Thai) and
// everything that is not a letter stay as they are; malformed bytes become
// U+FFFD.
#include <string>

// Turkish lowers I to dotless ı and İ to i.
std::string titleCaseWords(const std::string& utf8, bool turkish);
