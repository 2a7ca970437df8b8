// english.po is the catalogue of every text the game translates: each string
// literal passed to Localization::translate or formatTranslated in src/ (and
// each key chosen at run time, listed below) must be in it, and each of the
// other languages must translate all of it with the same printf conversions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "po_catalogue.h"
#include "test_resources.h"

namespace {

namespace fs = std::filesystem;

const char* const kLanguageFiles[] = {
    "english", "german", "chinese", "french", "italian", "finnish", "japanese", "spanish", "russian",
    "polish", "brazilian-portuguese", "chinese-traditional", "dutch", "korean", "hindi", "thai",
    "turkish", "malay",
};

fs::path translationsDir() { return foundation_test::sourceResources() / "translations"; }

using veltrax_test::poEntries;
std::string readFile(const fs::path& path) { return veltrax_test::readWholeFile(path); }

// Decodes one C++ string literal starting at its opening quote; moves `at`
// past the closing quote.
std::string cppLiteral(const std::string& source, std::size_t& at) {
  std::string text;
  for (++at; at < source.size() && source[at] != '"'; ++at) {
    if (source[at] != '\\') {
      text.push_back(source[at]);
      continue;
    }
    const char escaped = source[++at];
    switch (escaped) {
      case 'n': text.push_back('\n'); break;
      case 't': text.push_back('\t'); break;
      case 'r': text.push_back('\r'); break;
      case 'x': {
        std::size_t used = 0;
        text.push_back(static_cast<char>(std::stoi(source.substr(at + 1, 2), &used, 16)));
        at += used;
        break;
      }
      default:
        if (escaped >= '0' && escaped <= '7') {
          int value = 0, digits = 0;
          for (; digits < 3 && source[at] >= '0' && source[at] <= '7'; ++digits, ++at) value = value * 8 + (source[at] - '0');
          --at;
          text.push_back(static_cast<char>(value));
        } else {
          text.push_back(escaped);  // \" \\ \'
        }
    }
  }
  ++at;
  return text;
}

void skipBlanks(const std::string& source, std::size_t& at) {
  while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at]))) ++at;
}

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The literal first arguments of calls to the function `call` (a whole
// name, possibly qualified: "translate" also finds "Localization::translate"
// but not "retranslate"), adjacent literals joined as the compiler does.
void collectLiteralArguments(const std::string& source, const std::string& call, std::vector<std::string>& keys) {
  for (std::size_t at = source.find(call); at != std::string::npos; at = source.find(call, at)) {
    const bool wholeName = at == 0 || !isIdentifierChar(source[at - 1]);
    at += call.size();
    if (!wholeName || (at < source.size() && isIdentifierChar(source[at]))) continue;
    skipBlanks(source, at);
    if (at >= source.size() || source[at] != '(') continue;
    ++at;
    skipBlanks(source, at);
    if (at >= source.size() || source[at] != '"') continue;  // not a literal
    std::string key;
    while (at < source.size() && source[at] == '"') {
      key += cppLiteral(source, at);
      skipBlanks(source, at);
    }
    keys.push_back(key);
  }
}

// The literal keys one source text translates: arguments of
// Localization::translate (unqualified too where the file brings the name in
// with a using-declaration) and of the checked formatter formatTranslated.
std::vector<std::string> literalKeysIn(const std::string& source) {
  std::vector<std::string> keys;
  const bool bareTranslate = source.find("using Localization::translate;") != std::string::npos;
  collectLiteralArguments(source, bareTranslate ? "translate" : "Localization::translate", keys);
  collectLiteralArguments(source, "formatTranslated", keys);
  return keys;
}

// Keys the sources choose at run time and pass on through a variable or a
// small wrapper, where the scan above cannot see them. The screen walk
// (tests/game/translations) records such keys as the screens ask for them
// and holds every language to them; this list keeps those it cannot reach
// headless: the air-time pop-ups need real air, and a new record of the
// daily challenge needs a challenge stage.
const char* const kKeysChosenAtRunTime[] = {
    "AIR TIME\n +%d ", "BIG AIR TIME\n   +%d ", "INSANE AIR TIME\n    +%d ", "NEW RECORD: %dm ",
};

// The game's source files by path relative to src/, with their text.
std::map<std::string, std::string> gameSources() {
  std::map<std::string, std::string> sources;
  const fs::path src = foundation_test::sourceResources().parent_path() / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    sources.emplace(entry.path().lexically_relative(src).string(), readFile(entry.path()));
  }
  return sources;
}

// Every literal key of the game's sources, with the file it was found in.
std::map<std::string, std::string> translatedLiterals() {
  std::map<std::string, std::string> keys;
  for (const auto& [path, text] : gameSources())
    for (const std::string& key : literalKeysIn(text)) keys.emplace(key, path);
  return keys;
}

TEST(TranslationCatalogue, FindsLiteralKeysTheWayTheCompilerJoinsThem) {
  const std::string source = R"src(
    label->setString(Localization::translate("LOADING..."));
    snprintf(text, sizeof text, Localization::translate ( "You have been rewarded %s coins. " ), amount);
    const char* joined = Localization::translate("DRIVER DOWN &\n"
                                                 "   OUT OF FUEL ");
    const char* quoted = Localization::translate("Say \"hi\" \x41\101");
    const char* computed = Localization::translate(key.c_str());
    const char* other = translate("not ours");
  )src";
  EXPECT_EQ(literalKeysIn(source),
            (std::vector<std::string>{"LOADING...", "You have been rewarded %s coins. ",
                                      "DRIVER DOWN &\n   OUT OF FUEL ", "Say \"hi\" AA"}));
}

TEST(TranslationCatalogue, FindsFormatterKeysAndBareTranslateAfterItsUsingDeclaration) {
  const std::string source = R"src(
    using Localization::translate;
    label->setString(translate("PAUSED"));
    text = formatTranslated("Level bonus +%d ", {bonus});
    text = formatTranslated ( "I reached %dm in %s. "
                              "Check out how far you go: %s", {metres, stage, address});
    text = formatTranslated(key, {coins});
    node->retranslate("not a lookup");
    const std::string s = myformatTranslated("not ours either");
  )src";
  EXPECT_EQ(literalKeysIn(source),
            (std::vector<std::string>{"PAUSED", "Level bonus +%d ",
                                      "I reached %dm in %s. Check out how far you go: %s"}));
}

TEST(TranslationCatalogue, KeysChosenAtRunTimeAreInTheSourcesAndTheCatalogue) {
  const std::map<std::string, std::string> english = poEntries(translationsDir() / "english.po");
  const std::map<std::string, std::string> sources = gameSources();
  for (const char* key : kKeysChosenAtRunTime) {
    // The key as a C++ literal, so a key that left the sources leaves the list.
    std::string literal = "\"";
    for (const char* c = key; *c; ++c) literal += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    literal += '"';
    bool found = false;
    for (const auto& [path, text] : sources) found = found || text.find(literal) != std::string::npos;
    EXPECT_TRUE(found) << literal << " is no longer in the sources; drop it from the list";
    EXPECT_EQ(english.count(key), 1u) << "\"" << key << "\" is missing from english.po";
  }
}

TEST(TranslationCatalogue, AllThirtySixFilesAreShippedAsUtf8WithoutByteOrderMark) {
  for (const char* language : kLanguageFiles) {
    for (const std::string suffix : {".po", "-lite.po"}) {
      const fs::path file = translationsDir() / (std::string(language) + suffix);
      ASSERT_TRUE(fs::exists(file)) << file;
      const std::string text = readFile(file);
      EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << file;
      EXPECT_TRUE(text.starts_with("msgid \"\"\nmsgstr \"\"\n")) << file << " lacks its header entry";
      EXPECT_TRUE(text.ends_with("\"\n\n")) << file << ": the last entry needs its empty line";
      const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
      for (std::size_t at = 0; at < text.size();) {
        std::uint32_t codePoint = 0;
        at += static_cast<std::size_t>(Localization::decodeUtf8(bytes + at, text.size() - at, codePoint));
        ASSERT_NE(codePoint, 0xFFFDu) << file << " is not UTF-8 at byte " << at;
      }
    }
  }
}

TEST(TranslationCatalogue, EnglishHoldsEveryKeyTheSourcesTranslate) {
  const std::map<std::string, std::string> english = poEntries(translationsDir() / "english.po");
  const std::map<std::string, std::string> literals = translatedLiterals();
  for (const auto& [key, where] : literals)
    EXPECT_EQ(english.count(key), 1u) << "\"" << key << "\" (" << where << ") is missing from english.po";
  for (const auto& [key, text] : english) {
    if (key == "ID_LANGUAGE_NAME") {
      EXPECT_EQ(text, "English");
    } else {
      EXPECT_EQ(text, "") << "english.po shows its keys as they are: \"" << key << "\"";
    }
  }
  // The texts the foundation itself shows.
  for (const char* key : {"LOADING...", "Purchase complete",
                          "You have been rewarded %s coins and advertisements have been removed. ",
                          "You have been rewarded %s coins. ",
                          "You have been rewarded %s gems and advertisements have been removed. ",
                          "You have been rewarded %s gems. "})
    EXPECT_EQ(english.count(key), 1u) << key;
}

TEST(TranslationCatalogue, EveryLanguageTranslatesEveryKeyWithTheSameConversions) {
  const std::map<std::string, std::string> english = poEntries(translationsDir() / "english.po");
  ASSERT_FALSE(english.empty());
  std::set<std::string> names;
  for (const char* language : kLanguageFiles) {
    if (std::string(language) == "english") continue;
    const fs::path file = translationsDir() / (std::string(language) + ".po");
    const std::map<std::string, std::string> entries = poEntries(file);
    for (const auto& [key, unused] : english) {
      const auto found = entries.find(key);
      if (found == entries.end() || found->second.empty()) {
        ADD_FAILURE() << file.filename() << " does not translate \"" << key << "\"";
        continue;
      }
      EXPECT_EQ(Localization::formatConversions(found->second), Localization::formatConversions(key))
          << file.filename() << ": \"" << found->second << "\"";
      EXPECT_EQ(found->second.find('"'), std::string::npos) << "typographic quotes only: " << found->second;
    }
    for (const auto& [key, unused] : entries)
      EXPECT_EQ(english.count(key), 1u) << file.filename() << " has a key english.po lacks: \"" << key << "\"";
    names.insert(entries.count("ID_LANGUAGE_NAME") ? entries.at("ID_LANGUAGE_NAME") : "");
  }
  EXPECT_EQ(names.size(), 17u) << "each language has a name of its own";
}

TEST(TranslationCatalogue, NamesFilesHoldTheSameNameAsTheFullFiles) {
  for (const char* language : kLanguageFiles) {
    const auto full = poEntries(translationsDir() / (std::string(language) + ".po"));
    const auto names = poEntries(translationsDir() / (std::string(language) + "-lite.po"));
    ASSERT_EQ(full.count("ID_LANGUAGE_NAME"), 1u) << language;
    ASSERT_EQ(names.count("ID_LANGUAGE_NAME"), 1u) << language;
    EXPECT_FALSE(names.at("ID_LANGUAGE_NAME").empty()) << language;
    EXPECT_EQ(names.at("ID_LANGUAGE_NAME"), full.at("ID_LANGUAGE_NAME")) << language;
  }
}

}  // namespace
