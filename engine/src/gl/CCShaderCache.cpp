/*
 * Keeps one shared table of shader programs by key and puts off compiling the built-in ones until
 * each is first used. Creating the cache registers empty program objects; ensureDefaultsBuilt then
 * gives each its source once a GL context is current. The context listener repeats that step on
 * the same objects, so program pointers held elsewhere stay usable after a rebuild. The table owns
 * one reference to each program.
 */
#include "gl/CCShaderCache.h"

#include <EGL/egl.h>

#include "base/CCCommon.h"
#include "gl/CCGLContextListeners.h"

namespace cocos2d {

namespace {

// Holds the creator's reference, which purgeSharedShaderCache gives up.
CCShaderCache* g_sharedShaderCache = nullptr;

// The build callbacks keep a reference to an entry, so entries must outlive the programs; the
// static array below ensures that.
struct BuiltinSource {
  const char* key;
  const char* vertex;
  const char* fragment;
};

// The sources use CC_MVPMatrix and CC_Texture0 without declaring them, and the fragment shaders
// set no float precision. Both must be supplied when a program is compiled.
const BuiltinSource kBuiltins[] = {
    {kCCShader_PositionTextureColor,
     "attribute vec4 a_position;\n"
     "attribute vec2 a_texCoord;\n"
     "attribute vec4 a_color;\n"
     "varying vec4 v_fragmentColor;\n"
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_Position = CC_MVPMatrix * a_position;\n"
     "  v_fragmentColor = a_color;\n"
     "  v_texCoord = a_texCoord;\n"
     "}\n",
     "varying vec4 v_fragmentColor;\n"
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
     "}\n"},
    {kCCShader_PositionTexture,
     "attribute vec4 a_position;\n"
     "attribute vec2 a_texCoord;\n"
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_Position = CC_MVPMatrix * a_position;\n"
     "  v_texCoord = a_texCoord;\n"
     "}\n",
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_FragColor = texture2D(CC_Texture0, v_texCoord);\n"
     "}\n"},
    {kCCShader_PositionTexture_uColor,
     "attribute vec4 a_position;\n"
     "attribute vec2 a_texCoord;\n"
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_Position = CC_MVPMatrix * a_position;\n"
     "  v_texCoord = a_texCoord;\n"
     "}\n",
     "uniform vec4 u_color;\n"
     "varying vec2 v_texCoord;\n"
     "void main() {\n"
     "  gl_FragColor = u_color * texture2D(CC_Texture0, v_texCoord);\n"
     "}\n"},
    {kCCShader_Position_uColor,
     "attribute vec4 a_position;\n"
     "uniform float u_pointSize;\n"
     "void main() {\n"
     "  gl_Position = CC_MVPMatrix * a_position;\n"
     "  gl_PointSize = u_pointSize;\n"
     "}\n",
     "uniform vec4 u_color;\n"
     "void main() {\n"
     "  gl_FragColor = u_color;\n"
     "}\n"},
    {kCCShader_PositionColor,
     "attribute vec4 a_position;\n"
     "attribute vec4 a_color;\n"
     "varying vec4 v_fragmentColor;\n"
     "void main() {\n"
     "  gl_Position = CC_MVPMatrix * a_position;\n"
     "  gl_PointSize = 1.0;\n"
     "  v_fragmentColor = a_color;\n"
     "}\n",
     "varying vec4 v_fragmentColor;\n"
     "void main() {\n"
     "  gl_FragColor = v_fragmentColor;\n"
     "}\n"},
};

// Uniforms are updated only after a successful link, because their locations do not exist before
// it. A failure is logged and the program stays registered under its key.
void buildBuiltin(CCGLProgram& program, const BuiltinSource& source) {
  if (program.initWithVertexShaderByteArray(source.vertex, source.fragment) && program.link()) {
    program.updateUniforms();
  } else {
    CCLog("CCShaderCache: built-in program \"%s\" is unusable", source.key);
  }
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
  if (!g_sharedShaderCache) {
    g_sharedShaderCache = new CCShaderCache();
    // The cache owns its listener. The global is assigned first because the callback reaches the
    // cache through it.
    g_sharedShaderCache->m_contextListener = std::make_unique<CCGLContextListener>(
        CCGLRebuildPhase::Programs, nullptr, [] { g_sharedShaderCache->reloadDefaultShaders(); });
    g_sharedShaderCache->loadDefaultShaders();
  }
  // Tried on every call, since the cache may have been created before any context was current.
  // Once the built-ins are set up this returns at once.
  g_sharedShaderCache->ensureDefaultsBuilt();
  return g_sharedShaderCache;
}

void CCShaderCache::ensureDefaultsBuilt() {
  // EGL's current context belongs to the calling thread, so a call from a thread without one
  // changes nothing and a later call tries again.
  if (m_defaultsBuilt || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
  // Records that the build callbacks are handed out, not that anything has compiled.
  m_defaultsBuilt = true;
  // Each compiles when first drawn with: most screens use two or three.
  for (const BuiltinSource& source : kBuiltins) {
    if (CCGLProgram* program = programForKey(source.key)) {
      program->buildWhenFirstUsed([&source](CCGLProgram& built) { buildBuiltin(built, source); });
    }
  }
}

// The next call to sharedShaderCache makes a new cache with new program objects.
void CCShaderCache::purgeSharedShaderCache() {
  if (g_sharedShaderCache) g_sharedShaderCache->release();
  g_sharedShaderCache = nullptr;
}

CCShaderCache::~CCShaderCache() {
  // Gives back the reference taken in addProgram; programs retained elsewhere live on.
  for (auto& [key, program] : m_programs) program->release();
}

// Registers the built-in program objects; each is compiled when first used
// with a context current (ensureDefaultsBuilt).
void CCShaderCache::loadDefaultShaders() {
  for (const BuiltinSource& source : kBuiltins) {
    auto* program = new CCGLProgram();
    addProgram(program, source.key);
    // The new object starts with one reference and addProgram takes a second. This drops the
    // first, leaving the table as the owner.
    program->release();
  }
  m_defaultsBuilt = false;
  ensureDefaultsBuilt();
}

// Without a current context this only clears the flag, and the next sharedShaderCache call does
// the work.
void CCShaderCache::reloadDefaultShaders() {
  m_defaultsBuilt = false;
  ensureDefaultsBuilt();
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
  if (!program || !key) return;
  // Retained before the old entry is released, so adding the same program again under its key
  // cannot destroy it in between.
  program->retain();
  auto it = m_programs.find(key);
  if (it != m_programs.end()) {
    it->second->release();
    it->second = program;
  } else {
    m_programs.emplace(key, program);
  }
}

// The pointer is borrowed: a caller that keeps it past a replacement or purge must retain it.
// Unknown and null keys give null.
CCGLProgram* CCShaderCache::programForKey(const char* key) {
  if (!key) return nullptr;
  auto it = m_programs.find(key);
  return it == m_programs.end() ? nullptr : it->second;
}

}  // namespace cocos2d
