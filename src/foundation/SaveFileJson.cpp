// The save file's document: what export writes and how import merges it.
#include <json/json.h>

#include <optional>
#include <string>

#include "foundation/DeviceFamily.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveFileMembers.h"
#include "foundation/SaveStore.h"
#include "foundation/SavedRecords.h"
#include "platform/JsonText.h"

// The compact writer gives exactly the file's form: members in byte order,
// no spaces, one final line feed. It is deprecated upstream.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

constexpr const char* kBoosterKey = "vtx1-nitro";

// Parses a whole document; false for anything but a JSON object (very deep
// nesting included: the file is outside data).
bool parseDocument(const char* begin, const char* end, Json::Value& root) {
  std::optional<Json::Value> parsed = platform::parseJson(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  if (!parsed || !parsed->isObject()) return false;
  root = std::move(*parsed);
  return true;
}

}  // namespace

std::string SaveFile::exportJson() {
  Json::Value root(Json::objectValue);
  // A console sets the ad-free flag for everyone; only a purchase is progress.
  root["adfree"] = getDeviceFamily() == kDeviceFamilyConsole ? adFreePurchased : adFreeFlag;
  root["purchaseadfree"] = adFreePurchased;
  root["nitro"] = SaveStore::getInt(kBoosterKey, 0);

  for (const SavedRecords::Handlers* records : SavedRecords::inOrder())
    if (records->fileMember) root[records->fileMember] = records->exportMember();

  Json::FastWriter writer;
  return writer.write(root);
}


bool SaveFile::isSaveDocument(const std::string& text) {
  Json::Value root;
  return parseDocument(text.data(), text.data() + text.size(), root);
}

void SaveFile::importJson(const char* text) {
  if (!text) return;
  Json::Value root;
  if (!parseDocument(text, text + std::char_traits<char>::length(text), root)) return;

  const std::optional<int> boosters = SaveFileMembers::readInt(root, "nitro");
  if (boosters && *boosters > SaveStore::getInt(kBoosterKey, 0)) {
    SaveStore::setInt(kBoosterKey, *boosters);
    SaveStore::flush();
  }
  if (!adFreeFlag && SaveFileMembers::readBool(root, "adfree").value_or(false)) {
    hideBanners();
    adFreeFlag = true;
  }
  if (!adFreePurchased && SaveFileMembers::readBool(root, "purchaseadfree").value_or(false)) adFreePurchased = true;

  const std::vector<const SavedRecords::Handlers*> filed = SavedRecords::inOrder();
  for (const SavedRecords::Handlers* records : filed)
    if (records->fileMember)
      if (const Json::Value* member = SaveFileMembers::readObject(root, records->fileMember))
        records->mergeMember(*member);
  // Every record the file carries is written, merged or not.
  for (const SavedRecords::Handlers* records : filed)
    if (records->fileMember) records->write();
  SaveStore::flush();
}

#pragma GCC diagnostic pop
