#pragma once
// The game's application object. The host creates one, calls run() once and
// then renders frames through the view.

namespace cocos2d {

enum ccLanguageType {
  kLanguageEnglish = 0,
  kLanguageChinese,
  kLanguageFrench,
  kLanguageItalian,
  kLanguageGerman,
  kLanguageSpanish,
  kLanguageRussian,
  kLanguageKorean,
  kLanguageJapanese,
  kLanguageHungarian,
  kLanguagePortuguese,
  kLanguageArabic,
};

enum TargetPlatform {
  kTargetWindows,
  kTargetLinux,
  kTargetMacOS,
  kTargetAndroid,
  kTargetIphone,
  kTargetIpad,
  kTargetBlackBerry,
  kTargetNaCl,
  kTargetEmscripten,
  kTargetTizen,
  kTargetWinRT,
  kTargetWP8,
};

class CCApplication {
 public:
  CCApplication();
  // Virtual slots in this order; game delegates rely on it.
  virtual ~CCApplication();
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void setAnimationInterval(double interval);
  virtual ccLanguageType getCurrentLanguage();
  virtual TargetPlatform getTargetPlatform();
  // Once per frame with the real elapsed seconds, then the late hook.
  virtual void applicationFrameUpdate(double dt);
  virtual void applicationLateFrameUpdate(double dt);
  virtual void applicationDidRecreateGLContext();

  // The one live application (null when none exists).
  static CCApplication* sharedApplication();

  // Calls applicationDidFinishLaunching and returns; 0 on success.
  int run();

 private:
  static CCApplication* s_sharedApplication;
};

// Maps a locale name such as "de_DE.UTF-8" to the engine language.
ccLanguageType languageFromLocaleName(const char* locale);

}  // namespace cocos2d
