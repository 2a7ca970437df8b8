#pragma once
// Sprite frames by name, filled from sprite sheets.
#include <map>
#include <set>
#include <string>

#include "base/CCObject.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
 public:
  static CCSpriteFrameCache* sharedSpriteFrameCache();
  static void purgeSharedSpriteFrameCache();

  ~CCSpriteFrameCache() override;

  // Adds every frame of a sheet; its texture is the sheet's metadata
  // textureFileName beside it, else the sheet name with ".png". Adding the
  // same sheet again does nothing. A missing or malformed sheet, or one
  // whose texture cannot be loaded, is logged and adds nothing.
  void addSpriteFramesWithFile(const char* plist);
  void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
  void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
  // Retains the frame; replaces one of the same name.
  void addSpriteFrame(CCSpriteFrame* frame, const char* frameName);

  // Null, logging "Invalid spriteFrameName: <name>", for an unknown name.
  CCSpriteFrame* spriteFrameByName(const char* name);

  void removeSpriteFrames();
  // Drops frames nobody but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrameByName(const char* name);
  void removeSpriteFramesFromFile(const char* plist);
  void removeSpriteFramesFromTexture(CCTexture2D* texture);

  size_t spriteFrameCount() const { return m_frames.size(); }

 private:
  CCSpriteFrameCache() = default;
  // Reads a sheet; `texture` null means "load the one the sheet names" and
  // `textureFile` non-empty overrides that name.
  void addSheet(const char* plist, CCTexture2D* texture, const std::string& textureFile);
  // Forgets a removed frame in the sheets that added it, so they load again.
  void forgetFrameName(const std::string& name);

  std::map<std::string, CCSpriteFrame*> m_frames;
  // Frame names each sheet added, by the sheet's full path.
  std::map<std::string, std::set<std::string>> m_sheetFrames;
  // Sheets whose every frame is in the cache: adding them again is a no-op.
  std::set<std::string> m_completeSheets;
};

}  // namespace cocos2d
