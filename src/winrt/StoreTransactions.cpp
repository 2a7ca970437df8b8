#include "winrt/StoreTransactions.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>

#include "foundation/SaveStore.h"
#include "platform/DebugOutput.h"
#include "platform/JsonText.h"

namespace {

constexpr std::size_t kMaxIds = 1000;
constexpr std::size_t kMaxIdBytes = 200;

void store(const std::vector<std::string>& ids) {
  Json::Value array(Json::arrayValue);
  for (const std::string& id : ids) array.append(id);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  SaveStore::setString(kGrantedTransactionsKey, Json::writeString(builder, array));
}

}  // namespace

std::optional<std::vector<std::string>> parseGrantedTransactions(std::string_view text) {
  const auto root = platform::parseJson(text, nullptr, platform::JsonReadOptions{4, false, true});
  if (!root || !root->isArray() || root->size() > kMaxIds) return std::nullopt;
  std::vector<std::string> ids;
  for (const Json::Value& value : *root) {
    if (!value.isString()) return std::nullopt;
    std::string id = value.asString();
    if (id.empty() || id.size() > kMaxIdBytes) return std::nullopt;
    if (std::any_of(id.begin(), id.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return std::nullopt;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<std::string> grantedTransactions() {
  const std::string text = SaveStore::getString(kGrantedTransactionsKey, "");
  if (text.empty()) return {};
  auto ids = parseGrantedTransactions(text);
  if (!ids) {
    platform::logWarning("store: the granted-transactions key is damaged; its ids are ignored");
    return {};
  }
  return std::move(*ids);
}

void addGrantedTransactions(const std::vector<std::string>& ids) {
  std::vector<std::string> all = grantedTransactions();
  for (const std::string& id : ids)
    if (!id.empty() && std::find(all.begin(), all.end(), id) == all.end()) all.push_back(id);
  store(all);
}

void removeGrantedTransaction(const std::string& id) {
  std::vector<std::string> all = grantedTransactions();
  const auto before = all.size();
  std::erase(all, id);
  if (all.size() == before) return;
  store(all);
  SaveStore::flush();
}
