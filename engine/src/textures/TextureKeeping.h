#pragma once
// Engine-internal: while a scope of this type lives on the thread, new
// textures keep no copy of their pixels (the texture cache's file-backed
// textures, which set their source file right after and would drop it).
namespace cocos2d {

class ScopedNoKeptPixels {
 public:
  ScopedNoKeptPixels();
  ~ScopedNoKeptPixels();
  ScopedNoKeptPixels(const ScopedNoKeptPixels&) = delete;
  ScopedNoKeptPixels& operator=(const ScopedNoKeptPixels&) = delete;
  static bool active();
};

}  // namespace cocos2d
