#pragma once
// The stage reference table, computed apart from the game by
// tools/reference/stage_reference.py and checked in next to it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "world/Stage.h"

struct ReferenceRow {
  std::string name;
  int stage = 0;
  float x = 0.0f;
  int n = 0;
  std::string expected;  // float bits in hex, or a decimal integer
};

// Every row of the table, in file order (read once).
const std::vector<ReferenceRow>& referenceRows();
// The rows of one name.
std::vector<ReferenceRow> referenceRows(const std::string& name);
// The space-separated words after "<name> <key> " of a row such as
// "random 0 38 7719 ...".
std::vector<std::string> referenceWords(const std::string& name, const std::string& key);

inline float floatFromBits(const std::string& hex) {
  const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A new stage of the given number through the factory.
std::unique_ptr<Stage> makeStage(int number);
