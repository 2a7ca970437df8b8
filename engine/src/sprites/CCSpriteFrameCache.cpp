#include "sprites/CCSpriteFrameCache.h"

#include <memory>

#include "base/CCCommon.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteSheetReader.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {
CCSpriteFrameCache* g_sharedSpriteFrameCache = nullptr;
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
  if (!g_sharedSpriteFrameCache) g_sharedSpriteFrameCache = new CCSpriteFrameCache();
  return g_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
  if (g_sharedSpriteFrameCache) g_sharedSpriteFrameCache->release();
  g_sharedSpriteFrameCache = nullptr;
}

CCSpriteFrameCache::~CCSpriteFrameCache() { removeSpriteFrames(); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) { addSheet(plist, nullptr, {}); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
  addSheet(plist, nullptr, textureFileName ? textureFileName : "");
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
  if (!texture) {
    CCLog("CCSpriteFrameCache: no texture given for \"%s\"", plist ? plist : "");
    return;
  }
  addSheet(plist, texture, {});
}

void CCSpriteFrameCache::addSheet(const char* plist, CCTexture2D* texture, const std::string& textureFile) {
  if (!plist || !*plist) {
    CCLog("CCSpriteFrameCache: empty sheet name");
    return;
  }
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename(plist);
  if (m_loadedSheets.count(path)) return;

  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> data(files->getFileData(path.c_str(), "rb", &size));
  if (!data) {
    CCLog("CCSpriteFrameCache: cannot read sheet \"%s\"", plist);
    return;
  }
  SpriteSheet sheet;
  std::string error;
  if (!parseSpriteSheet(reinterpret_cast<const char*>(data.get()), size, sheet, error)) {
    CCLog("CCSpriteFrameCache: malformed sheet \"%s\": %s", plist, error.c_str());
    return;
  }
  if (!texture) {
    const std::string texturePath = textureFile.empty() ? spriteSheetTexturePath(path, sheet) : textureFile;
    texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) {
      CCLog("CCSpriteFrameCache: sheet \"%s\" has no usable texture \"%s\"", plist, texturePath.c_str());
      return;
    }
  }
  std::set<std::string>& names = m_loadedSheets[path];
  for (const SpriteSheetFrame& entry : sheet.frames) {
    // The first sheet to name a frame keeps it.
    if (m_frames.count(entry.name)) continue;
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset, entry.sourceSize);
    addSpriteFrame(frame, entry.name.c_str());
    names.insert(entry.name);
  }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* frameName) {
  if (!frame || !frameName) return;
  frame->retain();
  auto it = m_frames.find(frameName);
  if (it != m_frames.end()) {
    it->second->release();
    it->second = frame;
  } else {
    m_frames.emplace(frameName, frame);
  }
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
  auto it = name ? m_frames.find(name) : m_frames.end();
  if (it == m_frames.end()) {
    CCLog("Invalid spriteFrameName: %s", name ? name : "(null)");
    return nullptr;
  }
  return it->second;
}

void CCSpriteFrameCache::removeSpriteFrames() {
  for (auto& [name, frame] : m_frames) frame->release();
  m_frames.clear();
  m_loadedSheets.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
  bool removed = false;
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    if (it->second->retainCount() == 1) {
      it->second->release();
      it = m_frames.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  // A sheet with missing frames must be readable again.
  if (removed) m_loadedSheets.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
  if (!name) return;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) return;
  it->second->release();
  m_frames.erase(it);
  m_loadedSheets.clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
  if (!plist) return;
  auto sheet = m_loadedSheets.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(plist));
  if (sheet == m_loadedSheets.end()) return;
  for (const std::string& name : sheet->second) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) continue;
    it->second->release();
    m_frames.erase(it);
  }
  m_loadedSheets.erase(sheet);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
  bool removed = false;
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    if (it->second->getTexture() == texture) {
      it->second->release();
      it = m_frames.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) m_loadedSheets.clear();
}

}  // namespace cocos2d
