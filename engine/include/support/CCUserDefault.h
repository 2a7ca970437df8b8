#pragma once
// The game's key/value settings store: bool, 32-bit int and string values in
// memory, written to settings.xml in the writable folder on flush().
//
// A flush replaces the file atomically and reads it back; when either fails
// the old file and the values in memory are kept, so the next flush tries
// again. Only a file that read back whole refreshes settings.xml.good, the
// last good copy. A store that is missing, unreadable, or holds fewer usable
// entries than its last good copy is restored from that copy (a damaged one
// is moved aside as settings.xml.corrupt, the last few such copies kept);
// without a usable copy the store starts from what it could read, or empty.
// Game-thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
  // How many values the store holds.
  std::size_t valueCount() const { return m_values.size(); }

  // Writes every value to disk; false (and logged) when that failed.
  bool flush();

  // Where the store lives (settings.xml in the writable folder).
  const std::string& getXMLFilePath() const { return m_filePath; }

  // Tests: runs after each flush has written the store, before it is read
  // back (a null function removes it).
  static void setAfterWriteHookForTesting(std::function<void(const std::string& path)> hook);

 private:
  using Value = std::variant<bool, std::int32_t, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  struct Document {
    Values values;
    std::size_t skipped = 0;  // entries that were there but unusable
  };

  CCUserDefault();
  void load();
  // The file's usable entries; nothing (with why) when it is no settings file.
  static std::optional<Document> readDocument(const std::string& path, std::string& problem);
  static std::optional<Document> parseDocument(const std::string& bytes, std::string& problem);
  // Whether the file just written holds exactly `bytes`, every entry usable.
  bool readsBackWhole(const std::string& bytes, std::string& problem) const;
  void set(const char* key, Value value);
  const Value* find(const char* key) const;

  Values m_values;
  std::string m_filePath;
  bool m_dirty = false;
};

}  // namespace cocos2d
