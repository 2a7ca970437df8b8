/*
 * Keeps typed settings in memory and persists them as an XML store with a second copy beside it.
 * The first sharedUserDefault() call builds the instance and runs load(), which chooses between
 * store and copy; getters and setters then work on m_values alone, and flush() writes the values
 * out. It replaces the store, reads it back through the parser load() uses, and only then
 * refreshes the copy. m_dirty ties these together: a changed value or a restore sets it, and a
 * store that reads back whole clears it.
 */
#include "support/CCUserDefault.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "base/CCCommon.h"
#include "platform/Files.h"
#include "support/AtomicFile.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

constexpr const char* kFileName = "settings.xml";
constexpr const char* kRootName = "settings";
// Far above any real store (a few thousand short entries); a bigger file is
// treated as damaged rather than read into memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Empty unless a test installs a hook. flush() calls it between writing the store and reading it
// back, so a test can alter the file at that point.
std::function<void(const std::string&)>& afterWriteHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::unique_ptr<CCUserDefault>& sharedInstance() {
  static std::unique_ptr<CCUserDefault> instance;
  return instance;
}

// Accepts decimal text only when all of it is consumed and the number fits 32 bits; out is left
// alone otherwise. "12x" fails because end stops at the x, and "2147483648" fails the range check,
// which works because strtoll() parses into a wider type.
bool parseInt32(const char* text, std::int32_t& out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

// True for whatever stat() finds, not just regular files, so load() can tell a store that is
// missing from one that is there but unreadable.
bool fileExists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0;
}

// Beside the store: the copy of its last successful save, which a damaged
// store is restored from.
std::string lastGoodCopyPath(const std::string& path) { return path + ".good"; }

// Keeps an unusable file under another name instead of deleting it, so its content can still be
// looked at. A failed move is only logged and loading goes on.
void moveAside(const std::string& path) {
  if (const platform::Result<void> kept = platform::keepAside(path, "corrupt"); !kept) {
    CCLog("Cannot move \"%s\" aside: %s", path.c_str(), kept.error().message().c_str());
  } else {
    CCLog("Kept the unusable settings as \"%s.corrupt\"", path.c_str());
  }
}

}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault() {
  auto& instance = sharedInstance();
  if (!instance) {
    instance.reset(new CCUserDefault());
    instance->load();
  }
  return instance.get();
}

void CCUserDefault::purgeSharedUserDefault() { sharedInstance().reset(); }

void CCUserDefault::setAfterWriteHookForTesting(std::function<void(const std::string& path)> hook) {
  afterWriteHook() = std::move(hook);
}

// Without a writable folder m_filePath stays empty: load() then does nothing, the settings live in
// memory only and flush() reports failure.
CCUserDefault::CCUserDefault() {
  const std::string folder = CCFileUtils::sharedFileUtils()->getWriteablePath();
  if (!folder.empty()) m_filePath = folder + kFileName;
}

// Chooses the source of the settings. Files that cannot be used are moved aside, and with neither
// store nor copy the settings start empty.
void CCUserDefault::load() {
  if (m_filePath.empty()) return;
  // Leftovers of a writer killed mid-save are never read; clear them away.
  platform::removeStaleTemporaries(std::filesystem::path(m_filePath).parent_path());
  const std::string good = lastGoodCopyPath(m_filePath);
  const bool storeThere = fileExists(m_filePath);
  std::string problem;
  std::optional<Document> store = storeThere ? readDocument(m_filePath, problem) : std::nullopt;
  std::string copyProblem;
  std::optional<Document> copy = fileExists(good) ? readDocument(good, copyProblem) : std::nullopt;
  // An unusable copy is moved away at once; the next flush() that writes successfully creates a
  // new one.
  if (!copy && fileExists(good)) {
    CCLog("The last good copy of the settings \"%s\" is unusable (%s)", good.c_str(), copyProblem.c_str());
    moveAside(good);
  }

  // Keys are never removed, so a store with fewer usable entries than its
  // last good copy has lost some.
  if (store && (!copy || store->values.size() >= copy->values.size())) {
    if (store->skipped > 0)
      CCLog("Settings: %zu unusable entries of \"%s\" were skipped", store->skipped, m_filePath.c_str());
    m_values = std::move(store->values);
    return;
  }
  if (store) {
    CCLog("Settings file \"%s\" holds %zu usable entries, its last good copy %zu", m_filePath.c_str(),
          store->values.size(), copy->values.size());
    moveAside(m_filePath);
  } else if (storeThere) {
    CCLog("Settings file \"%s\" is unreadable or corrupt (%s)", m_filePath.c_str(), problem.c_str());
    moveAside(m_filePath);
  } else if (copy) {
    CCLog("Settings file \"%s\" is missing", m_filePath.c_str());
  }
  if (copy) {
    // Written back at the next flush; until then the copy stays the fallback.
    CCLog("Settings restored from their last good copy \"%s\"", good.c_str());
    m_values = std::move(copy->values);
    // Marks the restored values as unsaved, otherwise they would stay in memory until some setter
    // changed a value.
    m_dirty = true;
    return;
  }
  m_values.clear();
  if (storeThere) CCLog("Settings start empty: there is no usable last good copy");
}

std::optional<CCUserDefault::Document> CCUserDefault::readDocument(const std::string& path, std::string& problem) {
  const platform::Result<std::string> bytes = platform::readFile(path, kMaxFileBytes);
  if (!bytes) {
    problem = bytes.error().message();
    return std::nullopt;
  }
  return parseDocument(bytes.value(), problem);
}

// Turns XML text into values plus a count of unusable entries. Broken XML or a missing root
// element fails the whole document, while a bad entry is only skipped. A key that occurs twice
// keeps its last value.
std::optional<CCUserDefault::Document> CCUserDefault::parseDocument(const std::string& bytes, std::string& problem) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
  const pugi::xml_node root = document.child(kRootName);
  if (!result || !root) {
    problem = result ? "no settings element" : result.description();
    return std::nullopt;
  }

  Document out;
  for (const pugi::xml_node entry : root.children("entry")) {
    // The nullptr default separates a missing key attribute, which is refused, from an empty one,
    // which is accepted as a key.
    const char* key = entry.attribute("key").as_string(nullptr);
    const std::string type = entry.attribute("type").as_string();
    const pugi::xml_attribute valueAttr = entry.attribute("value");
    // Counting first lets each continue below leave the entry counted; only reaching the end of
    // the loop takes it back. Three entries with one int of "12x" end as two values and skipped =
    // 1.
    ++out.skipped;  // until it proves usable
    if (!key || !valueAttr) {
      CCLog("Settings: skipping an entry without key or value");
      continue;
    }
    const char* text = valueAttr.value();
    if (type == "bool") {
      // Any text other than "true" reads as false and still counts as a usable entry.
      out.values[key] = std::strcmp(text, "true") == 0;
    } else if (type == "int") {
      std::int32_t number = 0;
      if (!parseInt32(text, number)) {
        CCLog("Settings: skipping \"%s\", not a 32-bit integer: \"%s\"", key, text);
        continue;
      }
      out.values[key] = number;
    } else if (type == "string") {
      out.values[key] = std::string(text);
    } else {
      CCLog("Settings: skipping \"%s\" of unknown type \"%s\"", key, type.c_str());
      continue;
    }
    --out.skipped;
  }
  return out;
}

// Checks the file just written in two steps: the bytes must match, and parsing them must give as
// many entries as m_values holds with none skipped. The second step catches values that were
// written faithfully but that load() could not take back.
bool CCUserDefault::readsBackWhole(const std::string& bytes, std::string& problem) const {
  const platform::Result<std::string> written = platform::readFile(m_filePath, kMaxFileBytes);
  if (!written) {
    problem = written.error().message();
    return false;
  }
  if (written.value() != bytes) {
    problem = "the file holds other bytes than were written";
    return false;
  }
  const std::optional<Document> document = parseDocument(written.value(), problem);
  if (!document) return false;
  if (document->skipped > 0 || document->values.size() != m_values.size()) {
    problem = "the file does not give back every entry";
    return false;
  }
  return true;
}

const CCUserDefault::Value* CCUserDefault::find(const char* key) const {
  if (!key) return nullptr;
  const auto it = m_values.find(std::string_view(key));
  return it == m_values.end() ? nullptr : &it->second;
}

// Stores a value and marks the settings dirty only if something changed, so setting the same value
// again causes no write. The comparison covers the type too: replacing the integer 1 with the
// string "1" is a change.
void CCUserDefault::set(const char* key, Value value) {
  if (!key) return;
  auto it = m_values.find(std::string_view(key));
  if (it == m_values.end()) {
    m_values.emplace(key, std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  m_dirty = true;
}

// A key read with another type than it was written with converts the way its
// text form would read (as if the store kept text only).
bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
  const Value* value = find(key);
  if (!value) return defaultValue;
  if (const bool* b = std::get_if<bool>(value)) return *b;
  if (const std::int32_t* i = std::get_if<std::int32_t>(value)) return *i != 0;
  const std::string& text = std::get<std::string>(*value);
  // Only the two exact words convert. Other text, such as "1" or "TRUE", gives the caller's
  // default.
  if (text == "true") return true;
  if (text == "false") return false;
  return defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
  const Value* value = find(key);
  if (!value) return defaultValue;
  if (const std::int32_t* i = std::get_if<std::int32_t>(value)) return *i;
  if (const bool* b = std::get_if<bool>(value)) return *b ? 1 : 0;
  std::int32_t number = 0;
  // Text converts under the same strict rule as the file's integers, so "12x" gives the default
  // and not 12.
  return parseInt32(std::get<std::string>(*value).c_str(), number) ? number : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  const Value* value = find(key);
  if (!value) return defaultValue;
  if (const std::string* s = std::get_if<std::string>(value)) return *s;
  if (const bool* b = std::get_if<bool>(value)) return *b ? "true" : "false";
  // Neither string nor bool, so the value must hold the integer; std::get would throw on a variant
  // holding something else.
  return std::to_string(std::get<std::int32_t>(*value));
}

void CCUserDefault::setBoolForKey(const char* key, bool value) { set(key, Value(value)); }

void CCUserDefault::setIntegerForKey(const char* key, int value) {
  set(key, Value(static_cast<std::int32_t>(value)));
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) {
  set(key, Value(value));
}

bool CCUserDefault::isKeyPresent(const char* key) const { return find(key) != nullptr; }

// Returns true when the store on disk holds the current values. A failure before the store is
// confirmed leaves m_dirty as it was, so the values remain in memory for another try.
bool CCUserDefault::flush() {
  // Clean settings are written again if the store has disappeared. An empty path never counts as
  // existing, so that case reaches the check below.
  if (!m_dirty && fileExists(m_filePath)) return true;
  if (m_filePath.empty()) {
    CCLog("Settings not saved: there is no writable folder");
    return false;
  }
  // Puts the folder back if something removed it since start-up.
  CCFileUtils::sharedFileUtils()->getWriteablePath();

  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child(kRootName);
  root.append_attribute("version") = 1;
  for (const auto& [key, value] : m_values) {
    pugi::xml_node entry = root.append_child("entry");
    entry.append_attribute("key") = key.c_str();
    if (const bool* b = std::get_if<bool>(&value)) {
      entry.append_attribute("type") = "bool";
      entry.append_attribute("value") = *b ? "true" : "false";
    } else if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
      entry.append_attribute("type") = "int";
      // The integer is written as decimal text, the form parseInt32() reads back.
      entry.append_attribute("value") = std::to_string(*i).c_str();
    } else {
      entry.append_attribute("type") = "string";
      entry.append_attribute("value") = std::get<std::string>(value).c_str();
    }
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string bytes = text.str();

  std::string error;
  if (!detail::writeFileAtomically(m_filePath, bytes.data(), bytes.size(), error)) {
    // Keep the values and the dirty mark: the next flush tries again.
    CCLog("Settings not saved, %s", error.c_str());
    return false;
  }
  // The hook has to run before the read-back, or a change it makes to the file would go unnoticed.
  if (afterWriteHook()) afterWriteHook()(m_filePath);
  if (!readsBackWhole(bytes, error)) {
    // The last good copy stays as it was; the next flush writes again.
    CCLog("Settings written, but they do not read back whole (%s)", error.c_str());
    return false;
  }
  // Cleared before the copy is written, because the store is already confirmed. The copy must come
  // after that check: written earlier, it could replace the last good content with bytes that do
  // not read back.
  m_dirty = false;
  // A failed copy only costs the fallback, not this save.
  if (!detail::writeFileAtomically(lastGoodCopyPath(m_filePath), bytes.data(), bytes.size(), error))
    CCLog("Settings saved, but their last good copy was not: %s", error.c_str());
  return true;
}

}  // namespace cocos2d
