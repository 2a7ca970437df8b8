/*
 * Keeps the tile's state in a JSON file and nothing in memory. Each change reads the file, edits
 * the resulting TileState and writes the whole file back through an atomic write. A missing or
 * malformed file counts as the default state, whereas other read errors stop the change before
 * anything is written.
 */
#include "platform/TileUpdater.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>

#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "platform/JsonText.h"

namespace platform {
namespace {

// Limits both what update keeps and what parseTileState accepts, so a full queue can be read back.
constexpr std::size_t kMaxQueue = 5;
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

Result<void> save(const TileState& state) {
  const auto root = dataFolder(DataFolder::Root);
  if (!root) return root.error();
  std::error_code error;
  // An existing folder is not an error here, so this can run before each save.
  std::filesystem::create_directories(root.value() / "tiles", error);
  if (error) return PlatformError(ErrorCode::Io, "cannot create the tile folder");
  return writeFileAtomic(TileUpdater::stateFile(), writeTileState(state));
}

// fn edits the state in place. Its return value is ignored, so it has no way to cancel the save.
template <class Change>
Result<void> change(Change fn) {
  auto state = TileUpdater::read();
  if (!state) return state.error();
  fn(state.value());
  return save(state.value());
}

}  // namespace

std::filesystem::path TileUpdater::stateFile() { return dataRoot() / "tiles" / "tile.json"; }

Result<TileState> TileUpdater::read() {
  auto text = readFile(stateFile(), kMaxFileBytes);
  if (!text) {
    if (text.error().code() == ErrorCode::NotFound) return TileState{};
    return text.error();
  }
  auto state = parseTileState(text.value());
  if (!state) return TileState{};  // a damaged tile is just a cleared one
  return std::move(*state);
}

// Leaves the queue setting alone, so a later update still follows it.
Result<void> TileUpdater::clear() {
  return change([](TileState& state) {
    state.cleared = true;
    state.notifications.clear();
  });
}

// Turning the queue off does not drop stored notifications at once. The next update does.
Result<void> TileUpdater::enableNotificationQueue(bool enabled) {
  return change([enabled](TileState& state) { state.queueEnabled = enabled; });
}

Result<void> TileUpdater::update(const TileNotification& notification) {
  return change([&](TileState& state) {
    state.cleared = false;
    auto& list = state.notifications;
    if (!state.queueEnabled) list.clear();
    // A new notification replaces the one with the same tag and moves to the end: with a and b
    // queued, updating a leaves b, a. Untagged ones replace nothing.
    std::erase_if(list, [&](const TileNotification& old) { return !notification.tag.empty() && old.tag == notification.tag; });
    list.push_back(notification);
    // Drops from the front, so the oldest go first: a sixth entry pushes out the first.
    if (list.size() > kMaxQueue) list.erase(list.begin(), list.end() - kMaxQueue);
  });
}

std::optional<TileState> parseTileState(std::string_view text) {
  const auto root = parseJson(text, nullptr, JsonReadOptions{8, false, true});
  // The object test precedes the lookups by name, and a missing flag reads as null and fails
  // isBool. One bad entry below likewise rejects the whole state.
  if (!root || !root->isObject() || !(*root)["cleared"].isBool() || !(*root)["queue"].isBool()) return std::nullopt;
  const Json::Value& list = (*root)["notifications"];
  if (!list.isArray() || list.size() > kMaxQueue) return std::nullopt;
  TileState state;
  state.cleared = (*root)["cleared"].asBool();
  state.queueEnabled = (*root)["queue"].asBool();
  for (const Json::Value& entry : list) {
    if (!entry.isObject() || !entry["tag"].isString() || !entry["xml"].isString()) return std::nullopt;
    state.notifications.push_back({entry["tag"].asString(), entry["xml"].asString()});
  }
  return state;
}

std::string writeTileState(const TileState& state) {
  Json::Value root(Json::objectValue);
  root["cleared"] = state.cleared;
  root["queue"] = state.queueEnabled;
  // A reference into root, so the entries are appended to the document itself.
  Json::Value& list = root["notifications"] = Json::Value(Json::arrayValue);
  for (const auto& notification : state.notifications) {
    Json::Value entry(Json::objectValue);
    entry["tag"] = notification.tag;
    entry["xml"] = notification.xml;
    list.append(entry);
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  return Json::writeString(builder, root) + "\n";
}

}  // namespace platform
