#pragma once
// The application's live tile, as a file: Linux has no tile, so the tile's
// state (cleared, queue on, the notifications by tag with their XML) is kept
// in tiles/tile.json under the data root, written atomically. A notification
// with a tag replaces the earlier one of that tag; the queue keeps at most
// five.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace platform {

struct TileNotification {
  std::string tag;
  std::string xml;
  friend bool operator==(const TileNotification&, const TileNotification&) = default;
};

struct TileState {
  bool cleared = true;
  bool queueEnabled = false;
  std::vector<TileNotification> notifications;
};

class TileUpdater {
 public:
  Result<void> clear();
  Result<void> enableNotificationQueue(bool enabled);
  Result<void> update(const TileNotification& notification);

  static std::filesystem::path stateFile();
  static Result<TileState> read();
};

std::optional<TileState> parseTileState(std::string_view text);
std::string writeTileState(const TileState& state);

}  // namespace platform
