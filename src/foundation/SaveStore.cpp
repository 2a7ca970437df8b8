/*
 * Forwards typed reads, writes, key queries and flushes to cocos2d's shared CCUserDefault. Each of
 * them goes through store(), which reports the access to the observer, if one is set, and then
 * hands back the engine's store. The observer and the disk-write switch are shared by all callers
 * and have no locking.
 */
#include "foundation/SaveStore.h"

#include <utility>

#include "support/CCUserDefault.h"

namespace SaveStore {

namespace {
Observer& observer() {
  static Observer instance;
  return instance;
}

bool diskWrites = true;

cocos2d::CCUserDefault* store(Access access, const char* key) {
  // The observer runs before the access itself, so on a Write the store still holds the old value.
  if (observer()) observer()(access, key);
  return cocos2d::CCUserDefault::sharedUserDefault();
}
}  // namespace

void setObserver(Observer newObserver) { observer() = std::move(newObserver); }

bool getBool(const char* key, bool defaultValue) {
  return store(Access::Read, key)->getBoolForKey(key, defaultValue);
}
int getInt(const char* key, int defaultValue) {
  return store(Access::Read, key)->getIntegerForKey(key, defaultValue);
}
int getInt(const char* key) { return store(Access::Read, key)->getIntegerForKey(key); }
std::string getString(const char* key, const std::string& defaultValue) {
  return store(Access::Read, key)->getStringForKey(key, defaultValue);
}
void setBool(const char* key, bool value) { store(Access::Write, key)->setBoolForKey(key, value); }
void setInt(const char* key, int value) { store(Access::Write, key)->setIntegerForKey(key, value); }
void setString(const char* key, const std::string& value) {
  store(Access::Write, key)->setStringForKey(key, value);
}
bool hasKey(const char* key) { return store(Access::Query, key)->isKeyPresent(key); }
bool flush() {
  // Fetched before the switch is tested, so the observer sees the flush even while disk writes are
  // off.
  cocos2d::CCUserDefault* target = store(Access::Flush, "");
  return !diskWrites || target->flush();
}

void setDiskWritesForTesting(bool enabled) { diskWrites = enabled; }

}  // namespace SaveStore
