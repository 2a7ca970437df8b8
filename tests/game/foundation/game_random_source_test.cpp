// The game draws every random number from its own sequence, so that every
// machine builds the same daily challenge: no source file of the game may
// call the C library's generator or use a standard-library engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  return fs::path(tests ? tests : "tests") / ".." / "src";
}

// The text with comments, string and character literals blanked out, lines kept.
std::string codeOnly(const std::string& text) {
  std::string out = text;
  enum { code, line, block, string, character } state = code;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (state) {
      case code:
        if (c == '/' && next == '/') state = line;
        else if (c == '/' && next == '*') state = block;
        else if (c == '"') state = string;
        else if (c == '\'') state = character;
        else continue;
        if (state == line || state == block) out[i] = ' ';
        break;
      case line:
        if (c == '\n') state = code;
        else out[i] = ' ';
        break;
      case block:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case string:
      case character:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size()) out[++i] = ' ';
        } else if (c == (state == string ? '"' : '\'')) {
          state = code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

// Offending lines of one text, as "line: text".
std::vector<std::string> offences(const std::string& text) {
  // A call of rand/srand/random (and their relatives) that is not a member,
  // or a standard random engine or header.
  static const std::regex call(R"((^|[^\w.>:]|std::)(rand|srand|random|srandom|rand_r|drand48|lrand48|srand48)\s*\()");
  static const std::regex engine(
      R"(#\s*include\s*<random>|\b(mt19937(_64)?|minstd_rand0?|default_random_engine|ranlux\w*|knuth_b|random_device|\w+_distribution)\b)");
  std::vector<std::string> found;
  const std::string code = codeOnly(text);
  std::size_t start = 0;
  int number = 1;
  while (start <= code.size()) {
    const std::size_t end = code.find('\n', start);
    const std::string lineText = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::regex_search(lineText, call) || std::regex_search(lineText, engine))
      found.push_back(std::to_string(number) + ": " + lineText);
    if (end == std::string::npos) break;
    start = end + 1;
    ++number;
  }
  return found;
}

TEST(GameRandomSource, TheCheckFindsEveryKindOfCallAndSkipsLookAlikes) {
  const struct {
    const char* text;
    bool offends;
  } cases[] = {
      {"int a = rand() % 4;", true},
      {"x = std::rand();", true},
      {"srand(42);", true},
      {"std::srand(time(nullptr));", true},
      {"long r = random();", true},
      {"#include <random>", true},
      {"std::mt19937 engine(7);", true},
      {"std::uniform_int_distribution<int> d(0, 9);", true},
      {"int a = gameRand() % 4;", false},
      {"gameSrand(seed);", false},
      {"GameRandom sequence(seed); sequence.next();", false},
      {"GameRandom random(seed);", true},  // reads as a call: name such variables otherwise
      {"float f = sceneryRandom();", false},
      {"source.random(3);", false},
      {"owner->rand();", false},
      {"// rand() is not used here", false},
      {"/* srand(1) */ int a;", false},
      {"log(\"rand() failed\");", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!offences(c.text).empty(), c.offends) << c.text;
}

TEST(GameRandomSource, NoGameSourceUsesTheCLibraryGeneratorOrAStandardEngine) {
  const fs::path root = sourceRoot();
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    for (const std::string& line : offences(text))
      ADD_FAILURE() << fs::relative(entry.path(), root).string() << ":" << line;
  }
  EXPECT_GT(files, 100);  // the tree was really walked
}

}  // namespace
