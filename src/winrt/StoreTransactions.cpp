/*
 * Keeps the record of granted store transactions as JSON text in SaveStore. Nothing is cached:
 * each call reads and parses the stored text, and a call that changes the record writes it back
 * whole. Reading is strict, so one bad entry refuses the whole text; for that reason ids are
 * checked by the same test before they are added. Adding leaves the flush to someone else, while
 * confirming flushes at once.
 */
#include "winrt/StoreTransactions.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <unordered_map>

#include "foundation/SaveStore.h"
#include "platform/DebugOutput.h"
#include "platform/JsonText.h"
#include "platform/String.h"

namespace {

constexpr std::size_t kMaxIdBytes = 200;

// Short, printable and UTF-8: the writer gives back any other id altered.
bool isTransactionId(const std::string& id) {
  return !id.empty() && id.size() <= kMaxIdBytes &&
         std::none_of(id.begin(), id.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }) &&
         platform::isUtf8(id);
}

std::optional<GrantedTransaction> readEntry(const Json::Value& value) {
  if (value.isString()) return GrantedTransaction{value.asString(), false};
  // The size test refuses an object with further members, so the two type tests describe it
  // completely.
  if (!value.isObject() || value.size() != 2 || !value["id"].isString() || !value["confirmed"].isBool())
    return std::nullopt;
  return GrantedTransaction{value["id"].asString(), value["confirmed"].asBool()};
}

auto findId(std::vector<GrantedTransaction>& entries, const std::string& id) {
  return std::find_if(entries.begin(), entries.end(), [&](const GrantedTransaction& e) { return e.id == id; });
}

// Past the limit the oldest confirmed entries go; an unconfirmed one goes
// only when no confirmed one is left.
void holdToLimit(std::vector<GrantedTransaction>& entries) {
  // With 1003 entries of which 2 are confirmed, the excess is 3: the first pass drops both
  // confirmed ones and leaves 1, and the second drops the oldest unconfirmed one.
  if (entries.size() <= kMaxGrantedTransactions) return;
  std::size_t excess = entries.size() - kMaxGrantedTransactions;
  const auto dropOldest = [&](bool confirmedOnly) {
    // The count is captured by reference, so it falls with each removal and carries over from the
    // first pass to the second. Entries stand oldest first, so the front goes first.
    std::erase_if(entries, [&](const GrantedTransaction& entry) {
      if (excess == 0 || (confirmedOnly && !entry.confirmed)) return false;
      --excess;
      return true;
    });
  };
  dropOldest(true);
  if (excess == 0) return;
  platform::logWarning("store: too many unconfirmed transactions; the oldest are forgotten");
  dropOldest(false);
}

std::vector<GrantedTransaction> storedEntries() {
  const std::string text = SaveStore::getString(kGrantedTransactionsKey, "");
  if (text.empty()) return {};
  auto entries = parseGrantedTransactions(text);
  if (!entries) {
    platform::logWarning("store: the granted-transactions key is damaged; its ids are ignored");
    return {};
  }
  return std::move(*entries);
}

void store(std::vector<GrantedTransaction> entries) {
  SaveStore::setString(kGrantedTransactionsKey, writeGrantedTransactions(std::move(entries)));
}

}  // namespace

std::optional<std::vector<GrantedTransaction>> parseGrantedTransactions(std::string_view text) {
  const auto root = platform::parseJson(text, nullptr, platform::JsonReadOptions{4, false, true});
  // The limit counts the entries as stored, before repeated ids are merged.
  if (!root || !root->isArray() || root->size() > kMaxGrantedTransactions) return std::nullopt;
  std::vector<GrantedTransaction> entries;
  std::unordered_map<std::string, std::size_t> positions;
  for (const Json::Value& value : *root) {
    auto entry = readEntry(value);
    if (!entry || !isTransactionId(entry->id)) return std::nullopt;
    // Maps an id to its index in entries. A repeated id keeps its first place, and therefore its
    // age, and can only turn from unconfirmed to confirmed: "a" followed by a confirmed "a" gives
    // one confirmed entry.
    const auto [seen, added] = positions.try_emplace(entry->id, entries.size());
    if (added) {
      entries.push_back(std::move(*entry));
    } else {
      entries[seen->second].confirmed = entries[seen->second].confirmed || entry->confirmed;
    }
  }
  return entries;
}

std::string writeGrantedTransactions(std::vector<GrantedTransaction> entries) {
  // Trims before writing, because the reader refuses a text with more entries than the limit. The
  // list is the function's own, so the caller's is not shortened.
  holdToLimit(entries);
  Json::Value array(Json::arrayValue);
  for (const GrantedTransaction& entry : entries) {
    if (!entry.confirmed) {
      array.append(entry.id);
      continue;
    }
    Json::Value confirmed(Json::objectValue);
    confirmed["id"] = entry.id;
    confirmed["confirmed"] = true;
    array.append(confirmed);
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, array);
}

std::vector<std::string> grantedTransactions() {
  std::vector<std::string> ids;
  for (const GrantedTransaction& entry : storedEntries())
    if (!entry.confirmed) ids.push_back(entry.id);
  return ids;
}

bool transactionGranted(const std::string& id) {
  std::vector<GrantedTransaction> entries = storedEntries();
  return findId(entries, id) != entries.end();
}

void addGrantedTransactions(const std::vector<std::string>& ids) {
  std::vector<GrantedTransaction> entries = storedEntries();
  for (const std::string& id : ids) {
    if (!isTransactionId(id)) {
      // The reader would refuse the whole record for it.
      platform::logWarning("store: a transaction id that cannot be kept was not recorded");
      continue;
    }
    // The search includes ids added earlier in this loop, so an id listed twice is recorded once.
    // A known id keeps its confirmed mark.
    if (findId(entries, id) == entries.end()) entries.push_back({id, false});
  }
  store(std::move(entries));
}

void confirmGrantedTransaction(const std::string& id) {
  std::vector<GrantedTransaction> entries = storedEntries();
  const auto entry = findId(entries, id);
  // An unknown or already confirmed id changes nothing, so the write and the flush are skipped.
  if (entry == entries.end() || entry->confirmed) return;
  entry->confirmed = true;
  store(std::move(entries));
  SaveStore::flush();
}
