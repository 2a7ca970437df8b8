/*
 * Keeps sprite frames by name and loads them from sheet files. m_frames owns one reference per
 * frame, m_sheetFrames records which names each sheet file contributed, and m_completeSheets lists
 * the sheets that need no reading again. Code that removes frames has to keep the three in step,
 * or a later load would skip a sheet whose frames are gone.
 */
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
  // Drops the creation reference; the next sharedSpriteFrameCache() call builds a new, empty
  // cache.
  if (g_sharedSpriteFrameCache) g_sharedSpriteFrameCache->release();
  g_sharedSpriteFrameCache = nullptr;
}

CCSpriteFrameCache::~CCSpriteFrameCache() { removeSpriteFrames(); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) { addSheet(plist, nullptr, {}); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
  // A null name turns into an empty one, which makes addSheet() work out the image path from the
  // sheet.
  addSheet(plist, nullptr, textureFileName ? textureFileName : "");
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
  // Null is refused here because addSheet() reads a null texture as a request to find the image
  // itself.
  if (!texture) {
    CCLog("CCSpriteFrameCache: no texture given for \"%s\"", plist ? plist : "");
    return;
  }
  addSheet(plist, texture, {});
}

// Loads a sheet at most once while it is complete, keyed by its full path. Every failure returns
// before the sheet is recorded, so a later call tries again.
void CCSpriteFrameCache::addSheet(const char* plist, CCTexture2D* texture, const std::string& textureFile) {
  if (!plist || !*plist) {
    CCLog("CCSpriteFrameCache: empty sheet name");
    return;
  }
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename(plist);
  if (m_completeSheets.count(path)) return;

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
    // An explicit file name wins over the one derived from the sheet.
    const std::string texturePath = textureFile.empty() ? spriteSheetTexturePath(path, sheet) : textureFile;
    texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) {
      CCLog("CCSpriteFrameCache: sheet \"%s\" has no usable texture \"%s\"", plist, texturePath.c_str());
      return;
    }
  }
  std::set<std::string>& names = m_sheetFrames[path];
  for (const SpriteSheetFrame& entry : sheet.frames) {
    // A frame already in the cache (from any sheet, or set by hand) stays.
    if (m_frames.count(entry.name)) continue;
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset, entry.sourceSize);
    // The frame arrives autoreleased; addSpriteFrame() takes the reference that keeps it.
    addSpriteFrame(frame, entry.name.c_str());
    names.insert(entry.name);
  }
  m_completeSheets.insert(path);
}

// Marks the sheet that supplied the name as incomplete, so loading it again restores what is
// missing. If a sheet gave a and b and b was removed, the reload skips a and adds b.
void CCSpriteFrameCache::forgetFrameName(const std::string& name) {
  for (auto& [path, names] : m_sheetFrames) {
    if (names.erase(name)) m_completeSheets.erase(path);
  }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* frameName) {
  if (!frame || !frameName) return;
  // Retained before the old entry is released, so storing the same frame again under its name
  // cannot destroy it.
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
  m_sheetFrames.clear();
  m_completeSheets.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    // A count of one means that only the cache holds the frame. Freshly loaded frames also have a
    // reference pending in the autorelease pool and survive until it drains.
    if (it->second->retainCount() == 1) {
      forgetFrameName(it->first);
      it->second->release();
      it = m_frames.erase(it);
    } else {
      ++it;
    }
  }
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
  if (!name) return;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) return;
  // Must precede the erase, since the name passed is the map's own key.
  forgetFrameName(it->first);
  it->second->release();
  m_frames.erase(it);
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
  if (!plist) return;
  const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
  m_completeSheets.erase(path);
  auto sheet = m_sheetFrames.find(path);
  if (sheet == m_sheetFrames.end()) return;
  // Does not call forgetFrameName(), which would erase from the very set being iterated; the whole
  // set is dropped after the loop instead. Names no longer cached are skipped.
  for (const std::string& name : sheet->second) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) continue;
    it->second->release();
    m_frames.erase(it);
  }
  m_sheetFrames.erase(sheet);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    // getTexture() may load the image of a frame created from a file name. A null argument matches
    // frames that end up without a texture.
    if (it->second->getTexture() == texture) {
      forgetFrameName(it->first);
      it->second->release();
      it = m_frames.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cocos2d
