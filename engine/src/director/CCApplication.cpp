/*
 * Registers the current application object, picks the user's language from the environment and
 * starts the game. The director reaches the object through sharedApplication() and calls its frame
 * and context hooks, which do nothing here.
 */
#include "director/CCApplication.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "director/CCDirector.h"

namespace cocos2d {

CCApplication* CCApplication::s_sharedApplication = nullptr;

CCApplication::CCApplication() { s_sharedApplication = this; }

CCApplication::~CCApplication() {
  // A newer application may have taken the slot, so only its current holder clears it.
  if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return s_sharedApplication; }

void CCApplication::setAnimationInterval(double interval) {
  CCDirector::sharedDirector()->setAnimationInterval(interval);
}

ccLanguageType languageFromLocaleName(const char* locale) {
  if (!locale || !*locale) return kLanguageEnglish;
  // Only the first two characters count, so "pt_BR.UTF-8" gives "pt". The bounded length also
  // copes with one-letter names such as "C", which end up as English.
  const std::string code(locale, strnlen(locale, 2));
  if (code == "zh") return kLanguageChinese;
  if (code == "fr") return kLanguageFrench;
  if (code == "it") return kLanguageItalian;
  if (code == "de") return kLanguageGerman;
  if (code == "es") return kLanguageSpanish;
  if (code == "ru") return kLanguageRussian;
  if (code == "ko") return kLanguageKorean;
  if (code == "ja") return kLanguageJapanese;
  if (code == "hu") return kLanguageHungarian;
  if (code == "pt") return kLanguagePortuguese;
  if (code == "ar") return kLanguageArabic;
  return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() {
  // The usual POSIX precedence of the locale variables.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides, even when its language is not in the table: LC_ALL=C
    // gives English whatever LANG says.
    if (value && *value) return languageFromLocaleName(value);
  }
  return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform() { return kTargetLinux; }

void CCApplication::applicationFrameUpdate(double) {}
void CCApplication::applicationLateFrameUpdate(double) {}
void CCApplication::applicationDidRecreateGLContext() {}

// Only launches; the result is an exit status, 0 for success.
int CCApplication::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace cocos2d
