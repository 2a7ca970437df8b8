/*
 * Checks the settings store kept in settings.json: value types, containers, sharing between
 * processes, and recovery from damaged files. Each fixture test gets its own data folder and
 * starts without cached content, so what it reads comes from its own file. Handles from
 * localSettings() and createContainer() refer to the store and do not hold a snapshot: changes by
 * another process and deletions show through them. Tests drop the cache wherever a read must
 * really go back to the file. Child processes report problems through their exit code, which the
 * parent checks with wait().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/LocalSettings.h"
#include "temp_folder.h"

using platform::CompositeValue;
using platform::CreateDisposition;
using platform::DateTime;
using platform::Guid;
using platform::SettingValue;

namespace {

class LocalSettingsTest : public testing::Test {
 protected:
  // The members are set up before this body runs, so the cache is dropped once the data root
  // already points at the new folder. Content cached by an earlier test would otherwise show up
  // here.
  LocalSettingsTest() : root_(folder_.path()) { platform::dropLocalSettingsCacheForTesting(); }
  ~LocalSettingsTest() override { platform::dropLocalSettingsCacheForTesting(); }

  std::filesystem::path settingsFile() const { return folder_ / "settings.json"; }

  // Writes the exact bytes past the store, to plant content the store itself would not produce.
  void writeRaw(const std::string& text) {
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << text;
  }

  // The order of these two matters: the folder must exist before the data root points at it, and
  // as members are destroyed in reverse, the root is released before the folder goes.
  platform_test::TempFolder folder_;
  platform::ScopedDataRoot root_;
};

Guid guid(const char* text) { return Guid::parse(text).value(); }

}  // namespace

TEST_F(LocalSettingsTest, EveryValueTypeRoundTripsThroughAFreshRead) {
  // Chosen to break under a careless conversion: the smallest int32, 2^53 + 1, a sum that needs 17
  // digits, NaN and infinity, which JSON numbers cannot express, and an empty string inside a
  // list.
  const std::vector<std::pair<std::string, SettingValue>> values = {
      {"int32", std::int32_t{-2147483647 - 1}},
      {"int64", std::int64_t{9007199254740993}},  // not representable as a double
      {"bool", true},
      {"double", 0.1 + 0.2},
      {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"inf", -std::numeric_limits<double>::infinity()},
      {"string", std::string("Grüße \"quoted\"\n")},
      {"empty string", std::string()},
      {"strings", std::vector<std::string>{"a", "", "c"}},
      {"guids", std::vector<Guid>{guid("01234567-89ab-cdef-0123-456789abcdef"),
                                  guid("{FFFFFFFF-0000-0000-0000-000000000001}")}},
      {"datetime", DateTime{1767225600123}},
      {"composite", CompositeValue{{"count", std::int32_t{3}}, {"when", DateTime{5}}, {"text", std::string("x")}}},
  };
  auto root = platform::localSettings();
  auto inner = root.createContainer("Outer", CreateDisposition::Always).value()
                   .createContainer("Inner", CreateDisposition::Always).value();
  for (const auto& [key, value] : values) ASSERT_TRUE(inner.insert(key, value).ok()) << key;

  platform::dropLocalSettingsCacheForTesting();  // read back from the file, as another process would
  auto reopened = platform::localSettings()
                      .createContainer("Outer", CreateDisposition::ExistingOnly).value()
                      .createContainer("Inner", CreateDisposition::ExistingOnly).value();
  for (const auto& [key, value] : values) {
    auto read = reopened.lookup(key);
    ASSERT_TRUE(read.has_value()) << key;
    // Compares the stored type before the value, so that an int32 coming back as an int64 or a
    // double is reported as such.
    EXPECT_EQ(read->index(), value.index()) << key;
    // NaN is not equal to itself, so the comparison used for the other values would fail even
    // after a correct round trip.
    if (const double* d = std::get_if<double>(&value); d && std::isnan(*d)) {
      EXPECT_TRUE(std::isnan(std::get<double>(*read)));
    } else {
      EXPECT_EQ(*read, value) << key;
    }
  }
  EXPECT_EQ(reopened.values().size(), values.size());
}

TEST_F(LocalSettingsTest, ContainersAreCreatedOnlyWhenAskedAndDeletedWithTheirChildren) {
  auto root = platform::localSettings();
  // ExistingOnly must report NotFound and must not create the container on the way.
  auto missing = root.createContainer("Tiles", CreateDisposition::ExistingOnly);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code(), platform::ErrorCode::NotFound);

  auto tiles = root.createContainer("Tiles", CreateDisposition::Always).value();
  auto child = tiles.createContainer("Child", CreateDisposition::Always).value();
  ASSERT_TRUE(child.insert("k", std::int32_t{1}).ok());
  // Creating again opens the same container and keeps what is in it.
  auto again = root.createContainer("Tiles", CreateDisposition::Always).value();
  EXPECT_EQ(again.containerNames(), std::vector<std::string>{"Child"});

  // Both handles were taken before the deletion. The child's parent was deleted, not the child
  // itself, and yet both must report that they are gone.
  ASSERT_TRUE(root.deleteContainer("Tiles").ok());
  EXPECT_FALSE(tiles.exists());
  EXPECT_FALSE(child.exists());
  EXPECT_FALSE(child.lookup("k").has_value());
  // A handle to a deleted container cannot write into thin air.
  auto write = child.insert("k", std::int32_t{2});
  ASSERT_FALSE(write.ok());
  EXPECT_EQ(write.error().code(), platform::ErrorCode::NotFound);
  // Deleting what is not there is fine.
  EXPECT_TRUE(root.deleteContainer("Tiles").ok());
  EXPECT_TRUE(root.containerNames().empty());
}

TEST_F(LocalSettingsTest, RemoveAndReplaceValues) {
  auto root = platform::localSettings();
  ASSERT_TRUE(root.insert("a", std::int32_t{1}).ok());
  ASSERT_TRUE(root.insert("b", std::int32_t{2}).ok());
  // The result tells whether there was something to remove: true the first time, false the second.
  // Neither call is an error.
  EXPECT_TRUE(root.remove("a").value());
  EXPECT_FALSE(root.remove("a").value());
  // Replaces the whole set and does not merge: b disappears although it is not mentioned, which
  // leaves just x and y.
  ASSERT_TRUE(root.replaceValues({{"x", true}, {"y", std::string("z")}}).ok());
  EXPECT_FALSE(root.hasKey("b"));
  EXPECT_EQ(root.values().size(), 2u);
  // A key may be neither empty nor 256 characters long.
  EXPECT_FALSE(root.insert("", std::int32_t{0}).ok());
  EXPECT_FALSE(root.insert(std::string(256, 'k'), std::int32_t{0}).ok());
}

TEST_F(LocalSettingsTest, AnotherWritersChangeIsSeenThroughTheCache) {
  auto root = platform::localSettings();
  ASSERT_TRUE(root.insert("who", std::string("parent")).ok());
  EXPECT_EQ(std::get<std::string>(*root.lookup("who")), "parent");  // now cached
  // The parent already holds the old value in its cache, so the final lookup succeeds only if the
  // cache notices that the file has changed.
  platform_test::ChildProcess child([] {
    return platform::localSettings().insert("who", std::string("child")).ok() ? 0 : 1;
  });
  ASSERT_EQ(child.wait(), 0);
  EXPECT_EQ(std::get<std::string>(*root.lookup("who")), "child");
}

TEST_F(LocalSettingsTest, CountersUpdatedFromTwoProcessesLoseNoStep) {
  // A missing value, or one of another type, starts the count at 1. The callback gets the current
  // value and returns the new one, so reading and writing belong to one update.
  const auto increment = [](std::optional<SettingValue> current) -> std::optional<SettingValue> {
    const std::int32_t* count = current ? std::get_if<std::int32_t>(&*current) : nullptr;
    return std::int32_t{count ? *count + 1 : 1};
  };
  auto clicks = platform::localSettings().createContainer("BannerClicks", CreateDisposition::Always).value();
  // Both processes count at the same time. If each read 5 and each wrote 6, one step would be lost
  // and the total would end below 80.
  platform_test::ChildProcess child([&] {
    for (int i = 0; i < 40; ++i)
      if (!clicks.update("pubcenter", increment)) return 1;
    return 0;
  });
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(clicks.update("pubcenter", increment).ok());
  ASSERT_EQ(child.wait(), 0);
  EXPECT_EQ(std::get<std::int32_t>(*clicks.lookup("pubcenter")), 80);
  // Returning nothing removes the value.
  ASSERT_TRUE(clicks.update("pubcenter", [](auto) { return std::optional<SettingValue>(); }).ok());
  EXPECT_FALSE(clicks.hasKey("pubcenter"));
}

TEST_F(LocalSettingsTest, ConcurrentWritersInTwoProcessesLoseNoUpdate) {
  constexpr int kWriters = 3;
  constexpr int kPerWriter = 25;
  std::vector<std::unique_ptr<platform_test::ChildProcess>> children;
  // All children are started before the first wait, so that their writes can overlap.
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(std::make_unique<platform_test::ChildProcess>([w] {
      auto counters = platform::localSettings().createContainer("Counters", CreateDisposition::Always);
      if (!counters) return 2;
      for (int i = 0; i < kPerWriter; ++i) {
        // Every key is unique, from w0_0 to w2_24. A writer that saved an outdated copy of the
        // file would drop keys of the others, and fewer than 75 would remain.
        if (!counters.value().insert("w" + std::to_string(w) + "_" + std::to_string(i), std::int32_t{i}).ok())
          return 1;
      }
      return 0;
    }));
  }
  for (auto& child : children) ASSERT_EQ(child->wait(), 0);
  auto counters = platform::localSettings().createContainer("Counters", CreateDisposition::ExistingOnly);
  ASSERT_TRUE(counters.ok());
  EXPECT_EQ(counters.value().values().size(), static_cast<std::size_t>(kWriters * kPerWriter));
}

TEST_F(LocalSettingsTest, AReaderInAnotherProcessNeverSeesATornWrite) {
  auto root = platform::localSettings();
  // The 64 KiB of padding makes each write large, which gives a reader more chance to catch a
  // half-written file.
  ASSERT_TRUE(root.replaceValues({{"first", std::int64_t{0}}, {"second", std::int64_t{0}},
                                  {"padding", std::string(64 * 1024, 'p')}})
                  .ok());
  platform_test::ChildProcess reader([] {
    // Both values are always written together; seeing them differ, or a
    // damaged file, would mean a torn read.
    for (int i = 0; i < 300; ++i) {
      // Takes both numbers from a single read. Two separate lookups could fall on either side of a
      // write and differ without anything being torn.
      auto values = platform::localSettings().values();
      // A damaged file would be read as an empty store, so a wrong number of values is reported as
      // well as a mismatch.
      if (values.size() != 3) return 1;
      if (values.at("first") != values.at("second")) return 2;
    }
    return 0;
  });
  for (std::int64_t i = 1; i <= 60; ++i) {
    ASSERT_TRUE(root.replaceValues({{"first", i}, {"second", i}, {"padding", std::string(64 * 1024, 'p')}}).ok());
  }
  EXPECT_EQ(reader.wait(), 0);
  // The reader would have moved aside a file it took for damaged, so the absence of this copy is
  // further proof.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "settings.json.corrupt"));
}

TEST_F(LocalSettingsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Some entries are valid JSON and are still refused: an unknown format number, an int32 whose
  // value is a string, and an unknown type name. The three-byte entry needs its explicit length
  // because it begins with a NUL.
  const std::string damaged[] = {
      "{\"format\":1,\"root\":{\"values\":{},\"containers\":{}",           // cut off
      "not json at all",                                                    // foreign
      "{\"format\":2,\"root\":{\"values\":{},\"containers\":{}}}",          // unknown format
      "{\"format\":1,\"root\":{\"values\":{\"k\":{\"type\":\"int32\",\"value\":\"7\"}},\"containers\":{}}}",
      "{\"format\":1,\"root\":{\"values\":{\"k\":{\"type\":\"blob\",\"value\":1}},\"containers\":{}}}",
      "{\"format\":1,\"root\":{\"values\":{},\"containers\":{}}} trailing",
      std::string("\0\xff\xfe", 3),
      // Nested far past the reader's limit: once threw out of every access.
      "{\"format\":1,\"root\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
      // Names that are not UTF-8: written back, both became U+FFFD, one name twice.
      "{\"format\":1,\"root\":{\"values\":{\"a\xff\":{\"type\":\"bool\",\"value\":true},"
      "\"a\xfe\":{\"type\":\"bool\",\"value\":false}},\"containers\":{}}}",
      "{\"format\":1,\"root\":{\"values\":{},\"containers\":{\"c\xc3\":{\"values\":{},\"containers\":{}}}}}",
  };
  for (const auto& text : damaged) {
    // Clears the previous round's copy, so that the file found below can only come from this
    // round.
    std::filesystem::remove(folder_ / "settings.json.corrupt");
    writeRaw(text);
    platform::dropLocalSettingsCacheForTesting();
    platform::ScopedDebugOutputCapture capture;
    // Reading is what triggers the move: the store opens the file, finds it unusable, sets it
    // aside and answers as if it were empty.
    EXPECT_TRUE(platform::localSettings().values().empty());
    EXPECT_EQ(capture.count("moved aside"), 1u) << text;
    ASSERT_TRUE(std::filesystem::exists(folder_ / "settings.json.corrupt")) << text;
    std::ifstream aside(folder_ / "settings.json.corrupt", std::ios::binary);
    std::stringstream kept;
    kept << aside.rdbuf();
    // The copy must match byte for byte, so that nothing from the damaged file is lost.
    EXPECT_EQ(kept.str(), text);
    // The store works again at once.
    ASSERT_TRUE(platform::localSettings().insert("fresh", true).ok());
    EXPECT_TRUE(platform::localSettings().hasKey("fresh"));
    std::filesystem::remove(settingsFile());
  }
}

// Names go into the file as UTF-8; one that is not would come back altered,
// and two such would clash, so the file would be refused at the next start.
TEST_F(LocalSettingsTest, NamesThatAreNotUtf8AreRefusedAndTheFileStaysReadable) {
  auto root = platform::localSettings();
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows; unsplit, \x9f would swallow the letter.
  ASSERT_TRUE(root.insert("kept", std::string("Gr\xc3\xbc\xc3\x9f" "e")).ok());
  const std::string broken[] = {"a\xff", "a\xfe", "\xc3", "\xed\xa0\x80"};
  for (const auto& name : broken) {
    EXPECT_EQ(root.insert(name, true).error().code(), platform::ErrorCode::InvalidArgument);
    EXPECT_FALSE(root.createContainer(name, CreateDisposition::Always).ok());
    // Names inside a composite value follow the same rule as keys and container names.
    EXPECT_FALSE(root.insert("composite", CompositeValue{{name, true}}).ok());
    EXPECT_FALSE(root.update(name, [](auto) { return SettingValue(true); }).ok());
    // Here the key is fine and the bad name appears only in what the callback returns, so the
    // result must be checked after the callback has run.
    EXPECT_FALSE(root.update("composite", [&](auto) { return SettingValue(CompositeValue{{name, true}}); }).ok());
    // One bad name refuses the whole set. The valid "kept" entry in the same call must not get
    // through either, and the read below still finds the old string and not true.
    EXPECT_FALSE(root.replaceValues({{"kept", true}, {name, true}}).ok());
  }
  // Forces a read from the file, which shows that no refused name was written to it.
  platform::dropLocalSettingsCacheForTesting();
  platform::ScopedDebugOutputCapture capture;
  EXPECT_EQ(platform::localSettings().values(),
            (std::map<std::string, SettingValue>{{"kept", std::string("Gr\xc3\xbc\xc3\x9f" "e")}}));
  EXPECT_EQ(capture.count("moved aside"), 0u);
}

TEST_F(LocalSettingsTest, EachDamageKeepsItsOwnCopyAsideUpToTheLastThree) {
  // Four rounds of damage, one more than are kept: the copy of "damage 1" must be gone at the end.
  for (int damage = 1; damage <= 4; ++damage) {
    writeRaw("damage " + std::to_string(damage));
    platform::dropLocalSettingsCacheForTesting();
    EXPECT_TRUE(platform::localSettings().values().empty());
  }
  const auto copies = platform::keptAsideCopies(settingsFile(), "corrupt");
  ASSERT_EQ(copies.size(), platform::kKeptAsideCopies);
  // The list runs from newest to oldest, and the newest copy has the plain name without any
  // addition.
  EXPECT_EQ(copies.front(), folder_ / "settings.json.corrupt");
  std::vector<std::string> kept;
  for (const auto& copy : copies) kept.push_back(platform::readFile(copy, 100).value());
  EXPECT_EQ(kept, (std::vector<std::string>{"damage 4", "damage 3", "damage 2"}));
}

TEST(Guid, ParsesTheUsualFormsAndRejectsTheRest) {
  // Upper-case digits are accepted, but the text form always comes out in lower case.
  EXPECT_EQ(Guid::parse("0123ABCD-89ab-cdef-0123-456789abcdef")->toString(), "0123abcd-89ab-cdef-0123-456789abcdef");
  EXPECT_TRUE(Guid::parse("{00000000-0000-0000-0000-000000000000}"));
  // In turn: empty, without dashes, a letter that is no hex digit, an opening brace without its
  // closing one, and one digit too many.
  for (const char* bad : {"", "0123ABCD89abcdef0123456789abcdef", "0123ABCD-89ab-cdef-0123-456789abcdeg",
                          "{0123ABCD-89ab-cdef-0123-456789abcdef", "0123ABCD-89ab-cdef-0123-456789abcdef0"})
    EXPECT_FALSE(Guid::parse(bad)) << bad;
}
