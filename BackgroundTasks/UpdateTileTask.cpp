/*
 * Answers activation by class name with a factory whose task rebuilds the live tile once per run.
 * Run holds a deferral around UpdateTile, which clears the tile, reads the stored lists of texts
 * and hands one randomly chosen text from each usable list to BuildTileXml. That function merges
 * three size-specific templates into a single document, so one notification serves each tile size.
 * Errors travel as exceptions through Run, which completes the deferral before passing them on.
 */
#include "UpdateTileTask.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Error.h"
#include "platform/LocalSettings.h"
#include "platform/TileUpdater.h"

namespace veltrax::backgroundtasks {
namespace {

// The tile templates: square 150x150 with one image and two texts (type 7),
// wide 310x150 with one image and one text (type 12), large 310x310 with one
// image and one text (type 50).
constexpr const char* kSquareTemplate =
    "<tile><visual version=\"2\"><binding template=\"TileSquare150x150PeekImageAndText02\" fallback=\"TileSquarePeekImageAndText02\">"
    "<image id=\"1\" src=\"\"/><text id=\"1\"></text><text id=\"2\"></text></binding></visual></tile>";
constexpr const char* kWideTemplate =
    "<tile><visual version=\"2\"><binding template=\"TileWide310x150ImageAndText01\" fallback=\"TileWideImageAndText01\">"
    "<image id=\"1\" src=\"\"/><text id=\"1\"></text></binding></visual></tile>";
constexpr const char* kLargeTemplate =
    "<tile><visual version=\"3\"><binding template=\"TileSquare310x310ImageAndText01\">"
    "<image id=\"1\" src=\"\"/><text id=\"1\"></text></binding></visual></tile>";

// Indexed by the position of the image in the merged document, so the order must stay square,
// wide, large.
constexpr const char* kLogos[] = {"ms-appx:///assets/Square150x150Logo.png", "ms-appx:///assets/Wide310x150Logo.png",
                                  "ms-appx:///assets/Square310x310Logo.png"};

pugi::xml_document parseTemplate(const char* text) {
  pugi::xml_document document;
  if (!document.load_string(text)) throw platform::PlatformError(platform::ErrorCode::InvalidData, "bad tile template");
  return document;
}

class UpdateTileTaskFactory final : public platform::ActivationFactory, public platform::IBackgroundTaskFactory {
 public:
  std::unique_ptr<platform::IBackgroundTask> ActivateInstance() override { return std::make_unique<UpdateTileTask>(); }
};

}  // namespace

// The square document is the base. Only the binding nodes of the other two are copied in, so the
// attributes of the visual element come from the square template.
std::string UpdateTileTask::BuildTileXml(const std::string& text) {
  pugi::xml_document document = parseTemplate(kSquareTemplate);
  const pugi::xml_document wide = parseTemplate(kWideTemplate);
  const pugi::xml_document large = parseTemplate(kLargeTemplate);
  pugi::xml_node visual = document.child("tile").child("visual");
  visual.append_attribute("branding") = "none";
  visual.append_copy(wide.child("tile").child("visual").child("binding"));
  visual.append_copy(large.child("tile").child("visual").child("binding"));

  int textIndex = 0;
  // The merged document holds four text nodes. Index 0, the first line of the square binding, gets
  // the fixed title; indexes 1 to 3 (second square line, wide, large) get the caller's text.
  // Appending the bindings in another order or adding a text node shifts this mapping.
  for (pugi::xpath_node node : document.select_nodes("//text"))
    node.node().text().set(textIndex++ == 0 ? "Veltrax" : text.c_str());
  int imageIndex = 0;
  for (pugi::xpath_node node : document.select_nodes("//image")) {
    if (imageIndex < 3) node.node().attribute("src").set_value(kLogos[imageIndex]);
    ++imageIndex;
  }
  std::ostringstream out;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

void UpdateTileTask::UpdateTile() {
  platform::TileUpdater updater;
  // Clearing comes before the settings are read, so an early return below leaves no old text on
  // the tile.
  updater.clear().value();
  updater.enableNotificationQueue(true).value();
  const platform::SettingsContainer settings = platform::localSettings();
  auto container = settings.createContainer("TileNotifications", platform::CreateDisposition::ExistingOnly);
  if (!container) return;  // the game has not left any texts: the tile stays cleared
  const auto values = container.value().values();
  if (values.empty()) return;
  // Not the game's generator: the task runs in its own process.
  std::mt19937 random(static_cast<std::mt19937::result_type>(platform::clock().now()));
  for (const auto& [kind, value] : values) {
    const auto* texts = std::get_if<std::vector<std::string>>(&value);
    // Values of another type are skipped. The empty check also protects the next line, where
    // size() - 1 would wrap around to a huge upper bound.
    if (!texts || texts->empty()) continue;
    // Both bounds are inclusive: three texts give an index from 0 to 2.
    std::uniform_int_distribution<std::size_t> pick(0, texts->size() - 1);
    updater.update({kind, BuildTileXml((*texts)[pick(random)])}).value();
  }
}

void UpdateTileTask::Run(platform::IBackgroundTaskInstance& instance) {
  const auto deferral = instance.getDeferral();
  // Cancellation is only logged; it does not interrupt an update that is under way.
  instance.onCanceled([](const std::string& reason) { platform::debugOutput("UpdateTileTask: canceled (" + reason + ")"); });
  try {
    UpdateTile();
  } catch (...) {
    // The deferral must be completed on the failing path too, before the exception leaves Run.
    deferral->complete();
    throw;
  }
  deferral->complete();
}

// Each match allocates a new factory and keeps no reference to it. The null test must come first,
// because strcmp may not be given a null pointer.
platform::ActivationFactory* backgroundTaskFactory(const char* runtimeClassName) {
  if (runtimeClassName && std::strcmp(runtimeClassName, kUpdateTileTaskClassName) == 0) return new UpdateTileTaskFactory();
  return nullptr;
}

}  // namespace veltrax::backgroundtasks
