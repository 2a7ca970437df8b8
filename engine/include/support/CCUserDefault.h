#pragma once
// The game's key/value settings store: bool, 32-bit int and string values in
// memory, written to settings.xml in the writable folder on flush().
//
// A flush replaces the file atomically; when it fails the old file and the
// values in memory are kept, so the next flush tries again. Every successful
// flush also refreshes settings.xml.good, the last good copy. A corrupt or
// unreadable file is moved aside as settings.xml.corrupt (the last few such
// copies are kept) and the store starts from the last good copy, or empty
// without one. Game-thread only.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace cocos2d {

class CCUserDefault {
 public:
  static CCUserDefault* sharedUserDefault();
  // Forgets the shared store without flushing (the next call reloads the file).
  static void purgeSharedUserDefault();

  bool getBoolForKey(const char* key, bool defaultValue = false);
  int getIntegerForKey(const char* key, int defaultValue = 0);
  std::string getStringForKey(const char* key, const std::string& defaultValue = "");

  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setStringForKey(const char* key, const std::string& value);

  bool isKeyPresent(const char* key) const;

  // Writes every value to disk; false (and logged) when that failed.
  bool flush();

  // Where the store lives (settings.xml in the writable folder).
  const std::string& getXMLFilePath() const { return m_filePath; }

 private:
  using Value = std::variant<bool, std::int32_t, std::string>;

  CCUserDefault();
  void load();
  // Adds the file's entries to the values; false (with why) when unusable.
  bool readDocument(const std::string& path, std::string& problem);
  void set(const char* key, Value value);
  const Value* find(const char* key) const;

  std::map<std::string, Value, std::less<>> m_values;
  std::string m_filePath;
  bool m_dirty = false;
};

}  // namespace cocos2d
