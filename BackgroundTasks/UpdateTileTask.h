#pragma once
// The live tile's background task: reads the texts the game left in the
// local-settings container "TileNotifications" and sends one tile
// notification per kind, with one text of that kind picked at random.
#include <random>
#include <string>

#include "platform/Activation.h"
#include "platform/BackgroundTask.h"

namespace veltrax::backgroundtasks {

inline constexpr const char* kUpdateTileTaskClassName = "Veltrax.BackgroundTasks.UpdateTileTask";

class UpdateTileTask final : public platform::IBackgroundTask {
 public:
  void Run(platform::IBackgroundTaskInstance& instance) override;

  // The whole update; usable without a task. Throws PlatformError when the
  // tile cannot be written.
  static void UpdateTile();
  // The tile document for one text: the square, wide and large bindings
  // with the game's logos.
  static std::string BuildTileXml(const std::string& text);
};

// The module's factory for a class name of this namespace, or null.
platform::ActivationFactory* backgroundTaskFactory(const char* runtimeClassName);

}  // namespace veltrax::backgroundtasks
