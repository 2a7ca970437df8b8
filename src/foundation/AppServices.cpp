/*
 * Keeps the pointer to the running application and routes remote settings through it, or straight
 * to the host when none is set.
 */
#include "foundation/AppServices.h"

#include "foundation/HostServices.h"

namespace {

// Not owned here; the application clears it when destroyed.
AppServices* running = nullptr;

}  // namespace

AppServices* appServices() { return running; }
void setAppServices(AppServices* services) { running = services; }

int appRemoteInt(const std::string& key, int defaultValue) {
  return running ? running->settingInt(key, defaultValue) : remoteSettingInt(key, defaultValue);
}

std::string appRemoteString(const std::string& key, const std::string& defaultValue) {
  return running ? running->settingString(key, defaultValue) : remoteSettingString(key, defaultValue);
}
