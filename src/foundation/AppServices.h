#pragma once
// What game code asks of the running application, which implements this and
// installs itself for its lifetime (the host's AppDelegate). Without one
// (tests, tools) appServices() is null and callers go without: no music, no
// spacing of crack sounds, no word of the next settled screen, and the
// remote settings as the host gives them.
#include <functional>
#include <string>

class AppServices {
 public:
  virtual ~AppServices() = default;

  // 0 stops the music, 1 plays the default track, 2 the given file. The same
  // mode again changes nothing, whatever the file or volume.
  virtual void setMusic(int mode, const std::string& file, float volume) = 0;
  // Seconds since the music mode last changed.
  virtual float musicSeconds() const = 0;
  // Whether a crack sound may start now, at least `gap` seconds after the
  // last one that did; a yes starts the wait anew.
  virtual bool takeCrackSoundTurn(float gap) = 0;
  // Once, when the next screen (not the one shown now) has settled, with the
  // use period its frames drew in.
  virtual void whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled) = 0;
  // Takes over the purchases and video rewards completed on other threads.
  // Safe to call every frame.
  virtual void showPurchaseRewardMessage() = 0;
  // A remote setting as the application hands it out; its tests replace them.
  virtual int settingInt(const std::string& key, int defaultValue) = 0;
  virtual std::string settingString(const std::string& key, const std::string& defaultValue) = 0;
};

// The running application, null without one.
AppServices* appServices();
void setAppServices(AppServices* services);

// A remote setting through the running application; without one, as the
// host gives it (remoteSettingInt).
int appRemoteInt(const std::string& key, int defaultValue);
std::string appRemoteString(const std::string& key, const std::string& defaultValue);
