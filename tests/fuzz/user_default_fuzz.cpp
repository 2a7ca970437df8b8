// The user-default store (settings.xml) read back from any bytes: the store
// always works afterwards, and a value saved then comes back.
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "support/CCUserDefault.h"

using cocos2d::CCUserDefault;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CCUserDefault::purgeSharedUserDefault();
  const std::string path = CCUserDefault::sharedUserDefault()->getXMLFilePath();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  store->getIntegerForKey("coins", 0);
  store->getBoolForKey("sound", true);
  store->getStringForKey("language", "");
  store->setIntegerForKey("fuzz-check", static_cast<int>(size));
  if (!store->flush()) std::abort();
  CCUserDefault::purgeSharedUserDefault();
  if (CCUserDefault::sharedUserDefault()->getIntegerForKey("fuzz-check", -1) != static_cast<int>(size)) std::abort();
  return 0;
}
