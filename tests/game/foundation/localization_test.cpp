// The .po reader (UTF-8 decoding, lines, the entry state machine), the
// printf check, the language table and its lookups, and translate.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/CCCommon.h"
#include "foundation/Localization.h"
#include "test_resources.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Tests the translation reader from single bytes up to whole files. decodeUtf8, readLine and
// formatConversions are called directly first; after that, small .po texts are written to a
// private folder and loaded. Loading fills the global textMap and sets currentLanguage, and
// translate then answers from that map. Because these globals outlive a test, the LocalizationTest
// fixture resets the table and the map before each one. A key that is missing or whose translation
// was refused comes back as the English key itself, so many checks compare a text with its own
// key.
struct DecodeCase {
  const char* name;
  Bytes bytes;
  std::uint32_t codePoint;
  // Bytes the decoder reports as used: 1 for an invalid lead byte, the full length the lead
  // announces when a continuation is bad, and only the bytes left when the input is cut.
  int length;
};

// Ill-formed input gives U+FFFD and still a length of at least 1, so a caller stepping by the
// length moves forward. A good sequence joins its payload bits: E6 97 A5 gives 0x6000 + 0x5C0 +
// 0x25 = 0x65E5. The E0, ED, F0 and F4 cases sit on both sides of the limits that the second byte
// has after those leads.
TEST(DecodeUtf8, AcceptsTheWellFormedRangesAndNothingElse) {
  const DecodeCase cases[] = {
      {"ascii", {0x41}, 0x41, 1},
      {"two bytes", {0xC3, 0xA9}, 0xE9, 2},
      {"three bytes", {0xE6, 0x97, 0xA5}, 0x65E5, 3},
      {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 4},
      {"highest code point", {0xF4, 0x8F, 0xBF, 0xBF}, 0x10FFFF, 4},
      {"lead C0", {0xC0, 0x80}, 0xFFFD, 1},
      {"lead C1", {0xC1, 0xBF}, 0xFFFD, 1},
      {"lone continuation", {0x80}, 0xFFFD, 1},
      {"lead F5", {0xF5, 0x80, 0x80, 0x80}, 0xFFFD, 1},
      {"lead FF", {0xFF}, 0xFFFD, 1},
      {"two-byte bad continuation", {0xC3, 0x28}, 0xFFFD, 2},
      {"E0 overlong", {0xE0, 0x9F, 0x80}, 0xFFFD, 3},
      {"E0 lowest", {0xE0, 0xA0, 0x80}, 0x800, 3},
      {"ED surrogate", {0xED, 0xA0, 0x80}, 0xFFFD, 3},
      {"ED below surrogates", {0xED, 0x9F, 0xBF}, 0xD7FF, 3},
      {"three-byte bad second continuation", {0xE6, 0x97, 0x41}, 0xFFFD, 3},
      {"F0 overlong", {0xF0, 0x8F, 0x80, 0x80}, 0xFFFD, 4},
      {"F4 above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, 0xFFFD, 4},
      {"four-byte bad last continuation", {0xF0, 0x9F, 0x98, 0x20}, 0xFFFD, 4},
      {"cut two-byte", {0xC3}, 0xFFFD, 1},
      {"cut three-byte", {0xE6, 0x97}, 0xFFFD, 2},
      {"cut four-byte", {0xF0, 0x9F, 0x98}, 0xFFFD, 3},
  };
  for (const DecodeCase& c : cases) {
    // No case expects 0, so a decoder that left its output unwritten would be noticed.
    std::uint32_t codePoint = 0;
    // Exactly the case's bytes are available: a cut sequence must not be read past.
    const int length = Localization::decodeUtf8(c.bytes.data(), c.bytes.size(), codePoint);
    EXPECT_EQ(codePoint, c.codePoint) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
  }
}

// Reads a text to its end and also checks the byte counts. readLine returns the bytes it used,
// line feed included, so "a\nbc\n\nd" gives 2 + 3 + 1 + 1 = 7, the size of the text.
std::vector<std::string> allLines(const std::string& text) {
  // The cursor points into text without copying it, so text must outlive the loop.
  Localization::ReadCursor cursor{text.size(), 0, reinterpret_cast<const unsigned char*>(text.data())};
  std::vector<std::string> lines;
  std::string line;
  long total = 0;
  // Only a negative result means the end. An empty line still returns 1 for its line feed and does
  // not stop the loop.
  for (long n; (n = Localization::readLine(cursor, line)) >= 0;) {
    lines.push_back(line);
    total += n;
  }
  EXPECT_EQ(total, static_cast<long>(text.size()));
  return lines;
}

TEST(ReadLine, SplitsAtLineFeedsAndKeepsEveryOtherByte) {
  EXPECT_EQ(allLines("a\nbc\n\nd"), (std::vector<std::string>{"a", "bc", "", "d"}));
  // A line feed at the very end starts no extra empty line, and the carriage return stays for the
  // entry reader to deal with.
  EXPECT_EQ(allLines("x\r\n"), (std::vector<std::string>{"x\r"}));
  EXPECT_EQ(allLines("\xE6\x97\xA5\xFF\n"), (std::vector<std::string>{"\xE6\x97\xA5\xFF"}));
  // A file ending inside a sequence: the cut bytes are copied, nothing more is read.
  EXPECT_EQ(allLines("ok\n\xE6\x97"), (std::vector<std::string>{"ok", "\xE6\x97"}));
  EXPECT_TRUE(allLines("").empty());
}

// Two texts may replace each other only if these lists are equal, so the list holds what decides
// which arguments printf reads. A "?" stands for something that must not match.
TEST(FormatConversions, ListsConversionsAfterFlagsWidthAndPrecision) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Localization::formatConversions("You have %s coins"), V{"s"});
  // Flags and width are dropped and %% reads no argument, but length modifiers stay, because %ld
  // and %lld take arguments of different types.
  EXPECT_EQ(Localization::formatConversions("%-5.2f%% and %+03d, %ld %lld %zu"), (V{".2f", "d", "ld", "lld", "zu"}));
  // A floating-point conversion keeps its written decimals: "%.1f" is not "%.2f".
  EXPECT_EQ(Localization::formatConversions("%.2f %.02e %.f %f %.3d"), (V{".2f", ".2e", ".0f", "f", "d"}));
  EXPECT_NE(Localization::formatConversions("FLIGHT TIME %.2f s"), Localization::formatConversions("%.1f s"));
  // Each star takes an argument of its own before the value, so it gets its own place in the list.
  EXPECT_EQ(Localization::formatConversions("%*d %.*s"), (V{"*", "d", "*", "s"}));
  // Numbered conversions list argument by argument; what no conversion or
  // two disagreeing ones read, and mixing both forms, can match nothing.
  EXPECT_EQ(Localization::formatConversions("%2$d of %1$s"), (V{"s", "d"}));
  EXPECT_EQ(Localization::formatConversions("%1$s and %1$s"), V{"s"});
  // Nothing reads argument 1 here, so its place is filled with "?" and the list differs from a
  // plain {"s"}.
  EXPECT_EQ(Localization::formatConversions("%2$s"), (V{"?", "s"}));
  EXPECT_EQ(Localization::formatConversions("%1$s %1$d"), V{"?"});
  EXPECT_EQ(Localization::formatConversions("%1$s %d"), V{"?"});
  // The width comes from argument 1 and the value from argument 2, so the star is listed first.
  EXPECT_EQ(Localization::formatConversions("%2$*1$d"), (V{"*", "d"}));
  // A huge argument number gives a single "?" instead of a list with thousands of places.
  EXPECT_EQ(Localization::formatConversions("%99999$s"), V{"?"});
  EXPECT_EQ(Localization::formatConversions("100%"), V{"?"});
  // A space is a printf flag, so "% d" is a real conversion even inside ordinary prose.
  EXPECT_EQ(Localization::formatConversions("50 % de"), V{"d"});  // what printf would read
  EXPECT_TRUE(Localization::formatConversions("%% done").empty());
}

// Each test starts from a registered table and an empty map.
class LocalizationTest : public testing::Test {
 protected:
  // currentLanguage is not reset here; a test that depends on it loads a language or sets the id
  // itself.
  void SetUp() override {
    languageTable.clear();
    Localization::registerLanguages();
    textMap.clear();
    useSystemFont = false;
  }

  // Writes a .po file into this test's own folder and loads it as a language.
  void loadText(const std::string& text) {
    const std::filesystem::path path = folder() / "test.po";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
    // Id 99 is not in the registered table, so seeing it later shows that it came from this load.
    Localization::loadLanguage(LanguageInfo{99, path.string(), "xx"});
  }

  // create_directories accepts a folder that already exists, so one test can call this several
  // times.
  std::filesystem::path folder() {
    const std::filesystem::path base = foundation_test::privateHome();
    std::filesystem::create_directories(base / "po");
    return base / "po";
  }

  // Copies the answer so that checks compare text. Checks on pointer identity or a null key call
  // translate directly, since a std::string must not be built from null.
  static std::string tr(const char* key) { return Localization::translate(key); }
};

// Both the header and the joined entry open with an empty msgid. Only the second has continuation
// lines before its msgstr, which build the key "Joined key"; the header's key stays empty. Of the
// five entries in the file, three are kept.
TEST_F(LocalizationTest, ReadsEntriesOfAWellFormedFile) {
  loadText(
      "# comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "msgid \"Purchase complete\"\n"
      "msgstr \"Kauf abgeschlossen\"\n"
      "\n"
      "msgid \"Untranslated\"\n"
      "msgstr \"\"\n"
      "\n"
      "msgid \"\"\n"
      "\"Joined \"\n"
      "\"key\"\n"
      "msgstr \"Zusammen\"\n"
      "\"gesetzt\"\n"
      "\n"
      "msgid \"Two\\nlines\"\n"
      "msgstr \"Zwei\\nZeilen\"\n"
      "\n");
  EXPECT_EQ(currentLanguage.id, 99);
  EXPECT_EQ(tr("Purchase complete"), "Kauf abgeschlossen");
  EXPECT_EQ(tr("Joined key"), "Zusammengesetzt");
  EXPECT_EQ(tr("Two\nlines"), "Zwei\nZeilen");
  EXPECT_EQ(textMap.count(""), 0u);              // the header is skipped
  EXPECT_EQ(textMap.count("Untranslated"), 0u);  // so is an empty translation
  EXPECT_EQ(textMap.size(), 3u);
}

// readLine leaves the carriage return in place, so the line between the entries arrives as "\r"
// and must still close the first one.
TEST_F(LocalizationTest, AcceptsCarriageReturnLineEnds) {
  loadText("msgid \"Yes\"\r\nmsgstr \"Ja\"\r\n\r\nmsgid \"No\"\r\nmsgstr \"Nein\"\r\n\r\n");
  EXPECT_EQ(tr("Yes"), "Ja");
  EXPECT_EQ(tr("No"), "Nein");
}

// An empty line stores the entry and overwrites an earlier one with the same key. An entry ended
// only by the end of the file is stored just when its key is new, so "bee" is kept and "unclosed"
// is not.
TEST_F(LocalizationTest, LastEntryWithoutEmptyLineCountsUnlessItWouldReplace) {
  loadText("msgid \"A\"\nmsgstr \"first\"\n\nmsgid \"A\"\nmsgstr \"second\"\n\nmsgid \"B\"\nmsgstr \"bee\"");
  EXPECT_EQ(tr("A"), "second");  // an entry closed by an empty line replaces
  EXPECT_EQ(tr("B"), "bee");
  loadText("msgid \"A\"\nmsgstr \"first\"\n\nmsgid \"A\"\nmsgstr \"unclosed\"\n");
  EXPECT_EQ(tr("A"), "first");
}

// The escaped line feed becomes one character, but an escaped quote keeps both of its characters.
TEST_F(LocalizationTest, KeepsABackslashBeforeAQuote) {
  loadText("msgid \"Say\"\nmsgstr \"\\\"hi\\\"\"\n\n");
  EXPECT_EQ(tr("Say"), "\\\"hi\\\"");
}

TEST_F(LocalizationTest, SkipsEntriesWithKeywordLinesTooShortToHoldText) {
  const char* broken[] = {
      "msgid\nmsgstr \"x\"\n\n",
      "msgid \"\nmsgstr \"x\"\n\n",
      "msgid \"A\"\nmsgstr\n\"x\"\n\n",
      "msgid \"A\"\nmsgstr \"\n\n",
      "msgid \"A\"\nmsgstr \"x\"\nz\n\n",  // a one-character continuation adds nothing
  };
  for (const char* text : broken) {
    // The good entry after each broken one shows that the reader finds its place again instead of
    // losing the rest of the file.
    loadText(std::string(text) + "msgid \"Ok\"\nmsgstr \"Fine\"\n\n");
    EXPECT_EQ(tr("Ok"), "Fine") << text;
    EXPECT_EQ(textMap.count(""), 0u) << text;
  }
  EXPECT_EQ(tr("A"), "x");  // the last case is whole apart from its stray line
}

// E6 announces three bytes but the file ends after two, inside the last msgstr. The complete entry
// before it must be unaffected.
TEST_F(LocalizationTest, CutUtf8AtTheEndOfTheFileIsNotReadPast) {
  std::string text = "msgid \"Go\"\nmsgstr \"\xE8\xA1\x8C\"\n\nmsgid \"Stop\"\nmsgstr \"\xE6\xAD";
  loadText(text);
  EXPECT_EQ(tr("Go"), "\xE8\xA1\x8C");
  // The final line lacks its closing quote: its last byte is taken for it.
  EXPECT_EQ(tr("Stop"), "\xE6");
}

TEST_F(LocalizationTest, RejectsTranslationsWithOtherPrintfConversions) {
  std::vector<std::string> log;
  // The sink refers to the local log, so it has to be removed before this test returns.
  cocos2d::CCLogSetSink([&](const std::string& line) { log.push_back(line); });
  loadText(
      "msgid \"You have been rewarded %s coins. \"\nmsgstr \"Du hast %d Münzen. \"\n\n"
      "msgid \"%d of %s\"\nmsgstr \"%s von %d\"\n\n"
      "msgid \"Level %d: Reach %dm\"\nmsgstr \"Level %d: %dm erreichen\"\n\n"
      "msgid \"Done\"\nmsgstr \"100 % fertig\"\n\n"
      "msgid \"%d%% off\"\nmsgstr \"%d %% Rabatt\"\n\n");
  const char* key = "You have been rewarded %s coins. ";
  // Both sides are const char pointers, so this compares addresses: a refused translation gives
  // back the caller's own pointer.
  EXPECT_EQ(Localization::translate(key), key);
  EXPECT_EQ(tr("%d of %s"), "%d of %s");
  // In "100 % fertig" the space is a flag and "% f" reads a floating-point argument, while the key
  // "Done" reads none.
  EXPECT_EQ(tr("Done"), "Done");
  EXPECT_EQ(tr("Level %d: Reach %dm"), "Level %d: %dm erreichen");
  EXPECT_EQ(tr("%d%% off"), "%d %% Rabatt");
  cocos2d::CCLogSetSink(nullptr);
  int rejected = 0;
  for (const std::string& line : log) rejected += line.find("stays in English") != std::string::npos;
  EXPECT_EQ(rejected, 3);
}

// Numbered conversions may change the order of a sentence. "%2$s: %1$d" lists as d, s, just like
// "%d of %s", and is accepted; "%2$s und %1$d" lists as d, s against s, s and is refused.
TEST_F(LocalizationTest, NumberedConversionsAreCheckedArgumentByArgument) {
  loadText(
      "msgid \"You have been rewarded %s coins. \"\nmsgstr \"Belohnung: %2$s Münzen. \"\n\n"
      "msgid \"%d of %s\"\nmsgstr \"%2$s: %1$d\"\n\n"
      "msgid \"%s and %s\"\nmsgstr \"%2$s und %1$d\"\n\n"
      "msgid \"Level %d\"\nmsgstr \"Stufe %1$d, %d\"\n\n");
  const char* key = "You have been rewarded %s coins. ";
  EXPECT_EQ(Localization::translate(key), key) << "would read an argument never passed";
  EXPECT_EQ(tr("%d of %s"), "%2$s: %1$d") << "the same arguments in another order";
  EXPECT_EQ(tr("%s and %s"), "%s and %s");
  EXPECT_EQ(tr("Level %d"), "Level %d");
}

TEST_F(LocalizationTest, OverlongEntriesAreDroppedAndTheRestStillRead) {
  std::vector<std::string> log;
  cocos2d::CCLogSetSink([&](const std::string& line) { log.push_back(line); });
  const std::string huge(10 * 1024 * 1024, 'x');
  // Each part of 3000 bytes is below the limit of 4096, but two joined make 6000, so the limit has
  // to hold for the grown text and not just for single lines.
  const std::string longContinuation = "\"" + std::string(3000, 'y') + "\"\n";
  loadText("msgid \"Yes\"\nmsgstr \"" + huge + "\"\n\n" +                            // one line
           "msgid \"No\"\nmsgstr \"\"\n" + longContinuation + longContinuation + "\n" +  // grown by parts
           "msgid \"" + huge + "\"\nmsgstr \"Lang\"\n\n" +
           "msgid \"Ok\"\nmsgstr \"Gut\"\n\n");
  cocos2d::CCLogSetSink(nullptr);
  EXPECT_EQ(tr("Yes"), "Yes");
  EXPECT_EQ(tr("No"), "No");
  EXPECT_EQ(tr("Ok"), "Gut");
  EXPECT_EQ(textMap.size(), 1u);
  int dropped = 0;
  for (const std::string& line : log) dropped += line.find("longer than 4096 bytes") != std::string::npos;
  // One message for each dropped entry: a long line, a text grown by parts, and a long key.
  EXPECT_EQ(dropped, 3);
}

TEST_F(LocalizationTest, TranslateReturnsTheKeyPointerWhenThereIsNoEntry) {
  loadText("msgid \"Yes\"\nmsgstr \"Ja\"\n\n");
  const char* key = "Not in the file";
  EXPECT_EQ(Localization::translate(key), key);
  const char* yes = Localization::translate("Yes");
  // The pointer leads into the map's own string, so it is good only until that entry is replaced
  // or the map is cleared, as by loading another language.
  EXPECT_EQ(yes, textMap.at("Yes").c_str());  // owned by the map
  EXPECT_EQ(Localization::translate(nullptr), nullptr);
}

TEST_F(LocalizationTest, UnreadableFileLeavesEveryTextInEnglish) {
  loadText("msgid \"Yes\"\nmsgstr \"Ja\"\n\n");
  Localization::loadLanguage(LanguageInfo{5, "translations/no-such-file.po", "de"});
  // The old entries are gone although nothing could be read in their place, so no text of the
  // previous language shows under the new one.
  EXPECT_TRUE(textMap.empty());
  EXPECT_EQ(currentLanguage.id, 5);
  EXPECT_EQ(tr("Yes"), "Yes");
}

// "names.po" is read as "names-lite.po". The file under the plain name exists too, with another
// text, so opening the wrong one would show. currentLanguage keeps the path as it was given.
TEST_F(LocalizationTest, NamesFileIsThePathWithLitePo) {
  std::ofstream(folder() / "names-lite.po") << "msgid \"ID_LANGUAGE_NAME\"\nmsgstr \"Deutsch\"\n\n";
  std::ofstream(folder() / "names.po") << "msgid \"ID_LANGUAGE_NAME\"\nmsgstr \"wrong file\"\n\n";
  Localization::loadLanguageNames(LanguageInfo{5, (folder() / "names.po").string(), "de"});
  EXPECT_EQ(tr("ID_LANGUAGE_NAME"), "Deutsch");
  EXPECT_EQ(currentLanguage.poFile, (folder() / "names.po").string());
}

TEST_F(LocalizationTest, RegistersTheEighteenLanguagesInLookupOrder) {
  const std::vector<std::tuple<int, std::string, std::string>> expected = {
      {1, "translations/english.po", "en"},
      {5, "translations/german.po", "de"},
      {10, "translations/chinese.po", "zh"},
      {3, "translations/french.po", "fr"},
      {6, "translations/italian.po", "it"},
      {2, "translations/finnish.po", "fi"},
      {9, "translations/japanese.po", "ja"},
      {4, "translations/spanish.po", "es"},
      {8, "translations/russian.po", "ru"},
      {7, "translations/polish.po", "pl"},
      {11, "translations/brazilian-portuguese.po", "pt"},
      {12, "translations/chinese-traditional.po", "zh-TW"},
      {13, "translations/dutch.po", "nl"},
      {14, "translations/korean.po", "ko"},
      {15, "translations/hindi.po", "hi"},
      {17, "translations/thai.po", "th"},
      {16, "translations/turkish.po", "tr"},
      {18, "translations/malay.po", "ms"},
  };
  // Stops the test on a size mismatch, because the loop would otherwise index past the end of a
  // shorter table.
  ASSERT_EQ(languageTable.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(languageTable[i].id, std::get<0>(expected[i])) << i;
    EXPECT_EQ(languageTable[i].poFile, std::get<1>(expected[i])) << i;
    EXPECT_EQ(languageTable[i].locale, std::get<2>(expected[i])) << i;
  }
}

// Matching is on the whole string: "zh" and "zh-TW" are separate entries, and a different case, a
// missing extension or a longer path finds nothing and gives English, id 1.
TEST_F(LocalizationTest, LookupsFindTheFirstExactMatchElseEnglish) {
  EXPECT_EQ(Localization::languageByLocale("zh").id, 10);
  EXPECT_EQ(Localization::languageByLocale("zh-TW").id, 12);
  EXPECT_EQ(Localization::languageByLocale("DE").id, 1);
  EXPECT_EQ(Localization::languageByLocale("").id, 1);
  EXPECT_EQ(Localization::languageByLocale("sv").id, 1);
  EXPECT_EQ(Localization::languageById(17).locale, "th");
  EXPECT_EQ(Localization::languageById(0).id, 1);
  EXPECT_EQ(Localization::languageByPoFile("translations/malay.po").id, 18);
  EXPECT_EQ(Localization::languageByPoFile("translations/malay").id, 1);
  EXPECT_EQ(Localization::languageByPoFile("/abs/translations/malay.po").id, 1);
}

TEST_F(LocalizationTest, SystemFontFollowsTheLanguageId) {
  const std::pair<int, const char*> cases[] = {
      {9, "Yu Gothic"},   {10, "Microsoft YaHei UI"}, {12, "Microsoft JhengHei UI"},
      {14, "Malgun Gothic"}, {15, "Nirmala UI"},     {17, "Leelawadee UI"},
      {1, "Segoe UI"},    {5, "Segoe UI"},          {16, "Segoe UI"},
      {99, "Segoe UI"},
  };
  for (const auto& [id, font] : cases) {
    // Setting the id without loading a file shows that the font depends on the id alone; an
    // unregistered id such as 99 gets the general font.
    currentLanguage.id = id;
    EXPECT_STREQ(Localization::systemFontName(), font) << id;
  }
  // Both names refer to one object, so a change through either is seen through the other.
  EXPECT_EQ(&currentLanguageId, &currentLanguage.id);
}

TEST_F(LocalizationTest, TheLookupHookSeesEachKeyWithTheLanguageThatAnsweredIt) {
  // Static because the hook below captures nothing and so cannot reach a local variable. It keeps
  // its content when the test is repeated in one process, hence the clear.
  static std::vector<std::tuple<std::string, int, bool>> seen;
  seen.clear();
  loadText("msgid \"Yes\"\nmsgstr \"Ja\"\n\nmsgid \"Empty\"\nmsgstr \"\"\n\n");
  Localization::setLookupRecorder(
      [](const char* key, int answeredBy, bool namesFile) { seen.emplace_back(key, answeredBy, namesFile); });
  const char* missing = "Not in the file";
  EXPECT_EQ(tr("Yes"), "Ja");
  EXPECT_EQ(Localization::translate(missing), missing);  // the hook changes no answer
  // An empty translation is not stored, so the key itself is the answer and the hook reports
  // English, id 1, instead of 99.
  tr("Empty");
  // A names file says so: only the language's name is expected in it.
  std::ofstream(folder() / "names-lite.po", std::ios::binary) << "msgid \"Yes\"\nmsgstr \"Oui\"\n\n";
  Localization::loadLanguageNames(LanguageInfo{98, (folder() / "names.po").string(), "yy"});
  tr("Yes");
  // A missing key is reported as answered by English, yet the names-file mark stays set, since it
  // describes the loaded file and not the answer.
  tr("No");
  Localization::setLookupRecorder(nullptr);
  // Looked up after the hook is removed, so it must be absent from the five expected records.
  tr("After the hook is gone");
  const std::vector<std::tuple<std::string, int, bool>> expected = {
      {"Yes", 99, false}, {"Not in the file", 1, false}, {"Empty", 1, false}, {"Yes", 98, true}, {"No", 1, true}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
