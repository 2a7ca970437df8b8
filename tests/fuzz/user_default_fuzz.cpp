// The user-default store (settings.xml) read back from any bytes beside a
// last good copy: the store always works afterwards, it holds no fewer
// values than the copy (the bytes, when they give as many, else the copy's
// own), a value saved then comes back, and the copy is refreshed to exactly
// the store that was saved.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "support/CCUserDefault.h"

using cocos2d::CCUserDefault;

namespace {

constexpr const char* kGoodCopy =
    "<?xml version=\"1.0\"?><settings version=\"1\">"
    "<entry key=\"coins\" type=\"int\" value=\"8170\"/><entry key=\"gems\" type=\"int\" value=\"35\"/>"
    "<entry key=\"jeep_unlocked\" type=\"bool\" value=\"true\"/></settings>";

void writeFile(const std::string& path, const char* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool holdsTheGoodCopy(CCUserDefault* store) {
  return store->getIntegerForKey("coins", -1) == 8170 && store->getIntegerForKey("gems", -1) == 35 &&
         store->getBoolForKey("jeep_unlocked", false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CCUserDefault::purgeSharedUserDefault();
  const std::string path = CCUserDefault::sharedUserDefault()->getXMLFilePath();
  const std::string good = path + ".good";
  for (const auto& copy : platform::keptAsideCopies(path, "corrupt")) std::filesystem::remove(copy);
  for (const auto& copy : platform::keptAsideCopies(good, "corrupt")) std::filesystem::remove(copy);
  writeFile(path, reinterpret_cast<const char*>(data), size);
  writeFile(good, kGoodCopy, std::char_traits<char>::length(kGoodCopy));

  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  const bool restored = holdsTheGoodCopy(store);
  const bool keptAsStore = !std::filesystem::exists(path + ".corrupt");
  if (!restored && !keptAsStore) std::abort();  // neither the bytes nor the copy: progress lost
  if (store->valueCount() < 3) std::abort();    // fewer values than the copy held
  store->getStringForKey("language", "");
  store->setIntegerForKey("fuzz-check", static_cast<int>(size));
  if (!store->flush()) std::abort();
  if (readFile(path) != readFile(good)) std::abort();

  CCUserDefault::purgeSharedUserDefault();
  store = CCUserDefault::sharedUserDefault();
  if (store->getIntegerForKey("fuzz-check", -1) != static_cast<int>(size)) std::abort();
  if (restored && !holdsTheGoodCopy(store)) std::abort();
  return 0;
}
