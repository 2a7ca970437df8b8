/*
 * Answers questions about the reference text file from memory: parsed numeric rows, the rows of
 * one name, or the loose words of a list row. The lines and the parsed rows are each kept in a
 * function-local static, so the file is opened at the first query. If it cannot be read, that
 * query throws and the next one tries again.
 */
#include "reference_table.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/GameState.h"
#include "world/CreateStage.h"

namespace {
std::string tablePath() {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  const std::string root = tests ? std::string(tests) + "/.." : std::string(".");
  return root + "/tools/reference/stage_reference.txt";
}

std::vector<std::string>& rawLines() {
  static std::vector<std::string> lines = [] {
    std::ifstream in(tablePath());
    if (!in) throw std::runtime_error("cannot read " + tablePath());
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) all.push_back(line);
    return all;
  }();
  return lines;
}
}  // namespace

const std::vector<ReferenceRow>& referenceRows() {
  static const std::vector<ReferenceRow> rows = [] {
    std::vector<ReferenceRow> parsed;
    for (const std::string& line : rawLines()) {
      std::istringstream words(line);
      ReferenceRow row;
      std::string x;
      words >> row.name;
      // Rows of these names do not have the columns read below, so they are left to
      // referenceWords().
      if (row.name == "random" || row.name == "shape" || row.name == "accent") continue;
      words >> row.stage >> x >> row.n >> row.expected;
      // The column holds the float's bits as hex text, so x comes back exactly; text that is not
      // hex makes std::stoul throw.
      row.x = floatFromBits(x);
      parsed.push_back(row);
    }
    return parsed;
  }();
  return rows;
}

std::vector<ReferenceRow> referenceRows(const std::string& name) {
  std::vector<ReferenceRow> matching;
  for (const ReferenceRow& row : referenceRows())
    if (row.name == name) matching.push_back(row);
  return matching;
}

std::vector<std::string> referenceWords(const std::string& name, const std::string& key) {
  for (const std::string& line : rawLines()) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first != name || second != key) continue;
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    return rest;
  }
  return {};
}

std::unique_ptr<Stage> makeStage(int number) {
  // createStage() takes no argument, so the number reaches it through this global, which keeps the
  // value after the call.
  selectedStageIndex = number;
  return std::unique_ptr<Stage>(createStage());
}
