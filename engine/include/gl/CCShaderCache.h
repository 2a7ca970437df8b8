#pragma once
// Named programs: the engine's built-in ones and those the game registers.
#include <map>
#include <memory>
#include <string>

#include "base/CCObject.h"
#include "gl/CCGLProgram.h"

namespace cocos2d {

class CCGLContextListener;

// Keys of the built-in programs.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionColor "ShaderPositionColor"

class CCShaderCache : public CCObject {
 public:
  // The built-in programs are compiled when first used with a GL context
  // current (before any context exists they are unlinked, drawing nothing).
  static CCShaderCache* sharedShaderCache();
  static void purgeSharedShaderCache();

  ~CCShaderCache() override;

  void loadDefaultShaders();
  // Recompiles the built-in programs in place (after a context loss).
  void reloadDefaultShaders();

  // Retains the program; replaces (and releases) one under the same key.
  void addProgram(CCGLProgram* program, const char* key);
  // Null for an unknown key.
  CCGLProgram* programForKey(const char* key);

 private:
  CCShaderCache() = default;
  // Has the built-in programs compile on first use once a context exists.
  void ensureDefaultsBuilt();

  std::map<std::string, CCGLProgram*, std::less<>> m_programs;  // found by key without a string copy
  bool m_defaultsBuilt = false;
  // Rebuilds the built-in programs in place once a new context is current.
  std::unique_ptr<CCGLContextListener> m_contextListener;
};

}  // namespace cocos2d
