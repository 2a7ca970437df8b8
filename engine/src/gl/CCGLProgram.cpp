/*
 * Wraps one GL shader program: compiles two sources behind a common header, links them and caches
 * uniform values. The order is an init call, addAttribute if needed, link, then updateUniforms,
 * which looks up the built-in uniforms; use must come before any setter, since GL writes uniforms
 * to the current program. A build function can be stored instead, to run on first use once a
 * context exists. The setters flush pending draws before they write and record changes in
 * m_uUniformVersion, leaving out the built-in matrices. For a lost context the GL names are
 * forgotten, not deleted.
 */
#include "gl/CCGLProgram.h"
#include "nodes/CCDrawDamage.h"

#include <EGL/egl.h>

#include <chrono>
#include <memory>

#include "base/CCCommon.h"
#include "gl/CCGLContextListeners.h"
#include "gl/ccShaderCompiler.h"
#include "gl/kmGLMatrixStack.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

// The headers are whole literals: joining std::strings here trips a false
// out-of-bounds warning in GCC 12 once the string code is inlined.
#define VELTRAX_BUILTIN_UNIFORMS             \
  "uniform mat4 CC_PMatrix;\n"              \
  "uniform mat4 CC_MVMatrix;\n"             \
  "uniform mat4 CC_MVPMatrix;\n"            \
  "uniform vec4 CC_Time;\n"                 \
  "uniform sampler2D CC_Texture0;\n"

// The #line directive makes compile errors count lines from the start of the caller's source. The
// string is static because vertexShaderHeader hands out a pointer into it.
const std::string& vertexHeader() {
  static const std::string header = "precision highp float;\n" VELTRAX_BUILTIN_UNIFORMS "#line 1\n";
  return header;
}

// Fragment shaders fall back to medium precision where the GPU offers no high precision for them.
const std::string& fragmentHeader() {
  static const std::string header =
      "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
      "precision highp float;\n"
      "#else\n"
      "precision mediump float;\n"
      "#endif\n" VELTRAX_BUILTIN_UNIFORMS "#line 1\n";
  return header;
}

#undef VELTRAX_BUILTIN_UNIFORMS

// Components of one element of a uniform type; 0 for types we do not set
// through the component setters (matrices).
unsigned int componentsOf(GLenum type) {
  switch (type) {
    case GL_FLOAT: case GL_INT: case GL_BOOL: case GL_SAMPLER_2D: case GL_SAMPLER_CUBE: return 1;
    case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_BOOL_VEC2: return 2;
    case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_BOOL_VEC3: return 3;
    case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_BOOL_VEC4: return 4;
    default: return 0;
  }
}

// Types for which this is false but componentsOf is not zero, samplers included, are kept and
// uploaded as integers.
bool isFloatType(GLenum type) {
  return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
}

void uploadFloats(GLint location, unsigned int components, GLsizei count, const GLfloat* v) {
  switch (components) {
    case 1: glUniform1fv(location, count, v); break;
    case 2: glUniform2fv(location, count, v); break;
    case 3: glUniform3fv(location, count, v); break;
    case 4: glUniform4fv(location, count, v); break;
    default: break;
  }
}

void uploadInts(GLint location, unsigned int components, GLsizei count, const GLint* v) {
  switch (components) {
    case 1: glUniform1iv(location, count, v); break;
    case 2: glUniform2iv(location, count, v); break;
    case 3: glUniform3iv(location, count, v); break;
    case 4: glUniform4iv(location, count, v); break;
    default: break;
  }
}

std::string readInfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the terminator in the length, so 1 means an empty log. A log of two characters
  // reports 3, fills a buffer of 3 and is cut to 2 at the first zero byte.
  if (length <= 1) return {};
  std::string log(static_cast<size_t>(length), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
  return log;
}

float secondsSinceStart() {
  // The start is fixed by the first call, so that one returns nearly zero.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

const char* CCGLProgram::vertexShaderHeader() { return vertexHeader().c_str(); }
const char* CCGLProgram::fragmentShaderHeader() { return fragmentHeader().c_str(); }

// Programs rebuild nothing themselves: the shader cache rebuilds the
// built-in ones and the game recompiles its own.
CCGLProgram::CCGLProgram()
    : m_contextListener(std::make_unique<CCGLContextListener>(CCGLRebuildPhase::Programs,
                                                              [this] { forgetGLNames(); }, nullptr)) {}

// Stores the build without running it; ensureBuilt runs it at most once, and a second call before
// that replaces the first.
void CCGLProgram::buildWhenFirstUsed(std::function<void(CCGLProgram&)> build) { m_pendingBuild = std::move(build); }

void CCGLProgram::ensureBuilt() const {
  // Without a current context the build stays pending and is tried again on the next use.
  if (!m_pendingBuild || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
  // Taken first: the build itself asks the program about its uniforms.
  std::function<void(CCGLProgram&)> build = std::move(m_pendingBuild);
  // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise a
  // nested call could build again.
  m_pendingBuild = nullptr;
  build(const_cast<CCGLProgram&>(*this));
}

// Zeroes the names without deleting them: they belonged to a context that is gone, and the same
// numbers may name other objects in a new one. Attribute bindings stay, so a later link applies
// them again.
void CCGLProgram::forgetGLNames() {
  m_uProgram = m_uVertShader = m_uFragShader = 0;
  m_bLinked = false;
  m_bReportedUnusable = false;
  m_uniformSlots.clear();
  for (GLint& location : m_uUniforms) location = -1;
}

CCGLProgram::~CCGLProgram() {
  deleteShaders();
  if (m_uProgram) ccGLDeleteProgram(m_uProgram);
}

void CCGLProgram::deleteShaders() {
  if (m_uVertShader) glDeleteShader(m_uVertShader);
  if (m_uFragShader) glDeleteShader(m_uFragShader);
  m_uVertShader = m_uFragShader = 0;
}

// Unlike forgetGLNames this deletes the GL objects, so their context must be current. The
// attribute bindings and source names survive for the next init.
void CCGLProgram::reset() {
  deleteShaders();
  if (m_uProgram) ccGLDeleteProgram(m_uProgram);
  m_uProgram = 0;
  m_bLinked = false;
  m_bReportedUnusable = false;
  m_uniformSlots.clear();
  for (GLint& location : m_uUniforms) location = -1;
  m_vertexLog.clear();
  m_fragmentLog.clear();
  m_programLog.clear();
}

// Leaves the new shader's name in *shader, or 0 on failure, which is what link checks. The log is
// kept after a success too, as it may hold warnings.
bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source, std::string* log) {
  const std::string& header = type == GL_VERTEX_SHADER ? vertexHeader() : fragmentHeader();
  // GL compiles the two strings as one; the null length array passed below means both must end in
  // a zero byte.
  const GLchar* sources[] = {header.c_str(), source};
  *shader = glCreateShader(type);
  glShaderSource(*shader, 2, sources, nullptr);
  glCompileShader(*shader);
  ccNoteShaderCompiled();
  GLint status = GL_FALSE;
  glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
  *log = readInfoLog(*shader, false);
  if (status == GL_TRUE) return true;
  CCLogError("CCGLProgram: %s shader of %s failed to compile: %s",
        type == GL_VERTEX_SHADER ? "vertex" : "fragment", m_sourceNames.c_str(), log->c_str());
  glDeleteShader(*shader);
  *shader = 0;
  return false;
}

// Compiles and attaches but does not link, so attributes can still be bound before link.
bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray) {
  reset();
  if (!vShaderByteArray || !fShaderByteArray) {
    CCLog("CCGLProgram: missing shader source for %s", m_sourceNames.c_str());
    return false;
  }
  ccGLFlushPendingDraws();
  m_uProgram = glCreateProgram();
  // Both shaders are compiled even if the first fails, so one run fills both logs.
  const bool vertexOk = compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray, &m_vertexLog);
  const bool fragmentOk =
      compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray, &m_fragmentLog);
  if (!vertexOk || !fragmentOk) return false;
  glAttachShader(m_uProgram, m_uVertShader);
  glAttachShader(m_uProgram, m_uFragShader);
  return true;
}

bool CCGLProgram::initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename) {
  const std::string vName = vShaderFilename ? vShaderFilename : "";
  const std::string fName = fShaderFilename ? fShaderFilename : "";
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  auto readText = [files](const std::string& name) -> std::unique_ptr<unsigned char[]> {
    unsigned long size = 0;
    const std::string path = files->fullPathForFilename(name.c_str());
    unsigned char* data = files->getFileData(path.c_str(), "rb", &size);
    if (!data) return nullptr;
    // The extra byte holds a terminator, since glShaderSource is called without lengths and would
    // otherwise read past the file's data.
    std::unique_ptr<unsigned char[]> text(new unsigned char[size + 1]);
    std::copy(data, data + size, text.get());
    text[size] = '\0';
    delete[] data;
    return text;
  };
  auto vSource = readText(vName);
  auto fSource = readText(fName);
  reset();
  m_sourceNames = "\"" + vName + "\" + \"" + fName + "\"";
  if (!vSource || !fSource) {
    CCLog("CCGLProgram: cannot read shader source \"%s\"", (!vSource ? vName : fName).c_str());
    return false;
  }
  const std::string names = m_sourceNames;
  const bool ok = initWithVertexShaderByteArray(reinterpret_cast<const GLchar*>(vSource.get()),
                                                reinterpret_cast<const GLchar*>(fSource.get()));
  m_sourceNames = names;
  return ok;
}

// A binding takes effect only at the next link, so it is remembered as well as passed on; the map
// also covers names added before the program exists and rebuilds after reset.
void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
  if (!attributeName) return;
  m_attributeBindings[attributeName] = index;
  if (m_uProgram) glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link() {
  // Cleared first, so a failed link leaves the program unlinked even if it was linked before.
  m_bLinked = false;
  m_uniformSlots.clear();
  if (!m_uProgram || !m_uVertShader || !m_uFragShader) {
    CCLog("CCGLProgram: cannot link %s: it did not compile", m_sourceNames.c_str());
    return false;
  }
  ccGLFlushPendingDraws();
  // The engine's own indices first, so a colour attribute never lands on an
  // arbitrary (disabled) slot; explicit bindings win.
  std::map<std::string, GLuint> bindings = {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
                                            {kCCAttributeNameColor, kCCVertexAttrib_Color},
                                            {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}};
  for (const auto& [name, index] : m_attributeBindings) bindings[name] = index;
  for (const auto& [name, index] : bindings) glBindAttribLocation(m_uProgram, index, name.c_str());

  glLinkProgram(m_uProgram);
  GLint status = GL_FALSE;
  glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
  m_programLog = readInfoLog(m_uProgram, true);
  // Attached shaders are only flagged for deletion: detached, the driver
  // frees their compiled form now instead of keeping it with the program.
  glDetachShader(m_uProgram, m_uVertShader);
  glDetachShader(m_uProgram, m_uFragShader);
  // With the shaders gone, a second link needs a new init call; until then the check at the top
  // fails.
  deleteShaders();
  if (status != GL_TRUE) {
    CCLogError("CCGLProgram: %s failed to link: %s", m_sourceNames.c_str(), m_programLog.c_str());
    return false;
  }
  m_bLinked = true;
  m_bReportedUnusable = false;
  readActiveUniforms();
  return true;
}

void CCGLProgram::readActiveUniforms() {
  GLint count = 0;
  GLint maxLength = 0;
  glGetProgramiv(m_uProgram, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(m_uProgram, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  std::string name(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(m_uProgram, static_cast<GLuint>(i), maxLength, &length, &size, &type, name.data());
    const std::string uniformName(name.data(), static_cast<size_t>(length));
    const GLint location = glGetUniformLocation(m_uProgram, uniformName.c_str());
    // GL's own uniforms can be listed as active but have no location to set.
    if (location < 0) continue;
    UniformSlot slot;
    slot.type = type;
    slot.arraySize = size;
    const unsigned int components = componentsOf(type);
    // The zeros match what GL gives uniforms at link, so the cache starts out true. Matrices have
    // 0 components and get an empty integer list; the setters recognise them by that count.
    if (isFloatType(type)) {
      slot.floats.assign(components, 0.0f);
    } else {
      slot.ints.assign(components, 0);
    }
    m_uniformSlots[location] = std::move(slot);
  }
}

void CCGLProgram::updateUniforms() {
  if (!m_bLinked) return;
  m_uUniforms[kCCUniformPMatrix] = glGetUniformLocation(m_uProgram, kCCUniformPMatrix_s);
  m_uUniforms[kCCUniformMVMatrix] = glGetUniformLocation(m_uProgram, kCCUniformMVMatrix_s);
  m_uUniforms[kCCUniformMVPMatrix] = glGetUniformLocation(m_uProgram, kCCUniformMVPMatrix_s);
  m_uUniforms[kCCUniformTime] = glGetUniformLocation(m_uProgram, kCCUniformTime_s);
  m_uUniforms[kCCUniformSampler] = glGetUniformLocation(m_uProgram, kCCUniformSampler_s);
  // glUniform writes to the current program, so this one is made current before its sampler is set
  // to texture unit 0.
  use();
  setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() {
  CCDrawTracking::noteGLCall();
  // The pending build must run before m_bLinked is read, or a deferred program would count as
  // unusable on its first use.
  ensureBuilt();
  if (!m_bLinked) {
    // Logged once, until a reset, a successful link or a lost context clears the flag, so an
    // unlinked program does not fill the log frame after frame.
    if (!m_bReportedUnusable) {
      CCLog("CCGLProgram: %s is not linked; it draws nothing", m_sourceNames.c_str());
      m_bReportedUnusable = true;
    }
    ccGLUseProgram(0);
    return;
  }
  ccGLUseProgram(m_uProgram);
}

GLint CCGLProgram::getUniformLocationForName(const char* name) const {
  ensureBuilt();
  if (!name || !m_bLinked) return -1;
  return glGetUniformLocation(m_uProgram, name);
}

void CCGLProgram::setFloats(GLint location, const GLfloat* values, unsigned int components) {
  if (location < 0 || !m_bLinked) return;
  // Draws already queued must go out with the old value.
  ccGLFlushPendingDraws();
  auto it = m_uniformSlots.find(location);
  if (it == m_uniformSlots.end() || it->second.arraySize > 1) {
    // Array elements and unknown locations go through as given.
    ++m_uUniformVersion;
    uploadFloats(location, components, 1, values);
    return;
  }
  UniformSlot& slot = it->second;
  const unsigned int declared = componentsOf(slot.type);
  if (declared == 0) {
    CCLog("CCGLProgram: uniform at %d of %s is not a vector; value ignored", location,
          m_sourceNames.c_str());
    return;
  }
  // A call may give fewer or more components than declared. Two values (0.5, 0.2) for a vec4
  // holding (1, 1, 1, 1) upload (0.5, 0.2, 1, 1); four values for a vec2 use the first two.
  const unsigned int used = components < declared ? components : declared;
  if (isFloatType(slot.type)) {
    for (unsigned int i = 0; i < used; ++i) {
      // The version rises by one per changed component and not for equal values, but the upload
      // below happens either way.
      if (slot.floats[i] != values[i]) ++m_uUniformVersion;
      slot.floats[i] = values[i];
    }
    uploadFloats(location, declared, 1, slot.floats.data());
  } else {
    for (unsigned int i = 0; i < used; ++i) {
      // Compared after the conversion, so 2.9 for an integer holding 2 truncates to 2 and is no
      // change.
      if (slot.ints[i] != static_cast<GLint>(values[i])) ++m_uUniformVersion;
      slot.ints[i] = static_cast<GLint>(values[i]);
    }
    uploadInts(location, declared, 1, slot.ints.data());
  }
}

// Integer counterpart of setFloats with the same rules, except that a matrix uniform is refused
// without a log line.
void CCGLProgram::setInts(GLint location, const GLint* values, unsigned int components) {
  if (location < 0 || !m_bLinked) return;
  ccGLFlushPendingDraws();
  auto it = m_uniformSlots.find(location);
  if (it == m_uniformSlots.end() || it->second.arraySize > 1) {
    ++m_uUniformVersion;
    uploadInts(location, components, 1, values);
    return;
  }
  UniformSlot& slot = it->second;
  const unsigned int declared = componentsOf(slot.type);
  if (declared == 0) return;
  const unsigned int used = components < declared ? components : declared;
  // GL rejects an integer call on a float uniform, so the values are converted and sent through
  // the float call.
  if (isFloatType(slot.type)) {
    for (unsigned int i = 0; i < used; ++i) {
      if (slot.floats[i] != static_cast<GLfloat>(values[i])) ++m_uUniformVersion;
      slot.floats[i] = static_cast<GLfloat>(values[i]);
    }
    uploadFloats(location, declared, 1, slot.floats.data());
  } else {
    for (unsigned int i = 0; i < used; ++i) {
      if (slot.ints[i] != values[i]) ++m_uUniformVersion;
      slot.ints[i] = values[i];
    }
    uploadInts(location, declared, 1, slot.ints.data());
  }
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) { setInts(location, &i1, 1); }

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
  setFloats(location, &f1, 1);
}

void CCGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
  const GLfloat v[] = {f1, f2};
  setFloats(location, v, 2);
}

void CCGLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
  const GLfloat v[] = {f1, f2, f3};
  setFloats(location, v, 3);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4) {
  const GLfloat v[] = {f1, f2, f3, f4};
  setFloats(location, v, 4);
}

namespace {
// Several elements at once only make sense for array uniforms: pass them on.
bool isArrayCall(unsigned int numberOfArrays) { return numberOfArrays != 1; }
}  // namespace

void CCGLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays) {
  if (location < 0 || !m_bLinked || !floats || numberOfArrays == 0) return;
  // Several elements bypass the cached slot, and the version rises without comparing values.
  if (isArrayCall(numberOfArrays)) {
    ccGLFlushPendingDraws();
    ++m_uUniformVersion;
    glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    return;
  }
  setFloats(location, floats, 2);
}

void CCGLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays) {
  if (location < 0 || !m_bLinked || !floats || numberOfArrays == 0) return;
  if (isArrayCall(numberOfArrays)) {
    ccGLFlushPendingDraws();
    ++m_uUniformVersion;
    glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    return;
  }
  setFloats(location, floats, 3);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays) {
  if (location < 0 || !m_bLinked || !floats || numberOfArrays == 0) return;
  if (isArrayCall(numberOfArrays)) {
    ccGLFlushPendingDraws();
    ++m_uUniformVersion;
    glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    return;
  }
  setFloats(location, floats, 4);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices) {
  if (location < 0 || !m_bLinked || !matrixArray || numberOfMatrices == 0) return;
  ccGLFlushPendingDraws();
  const bool builtIn = location == m_uUniforms[kCCUniformPMatrix] || location == m_uUniforms[kCCUniformMVMatrix] ||
                       location == m_uUniforms[kCCUniformMVPMatrix];
  // The built-in matrices follow the matrix stacks or the caller's matrices, so they stay out of
  // the version, which tracks the other uniforms. An unset built-in is -1 and cannot match, as
  // negative locations returned above.
  if (!builtIn) ++m_uUniformVersion;
  glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void CCGLProgram::setUniformsForBuiltins() {
  kmMat4 modelView;
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  setUniformsForBuiltins(modelView, projection);
}

void CCGLProgram::setUniformsForBuiltins(const kmMat4& modelView, const kmMat4& projection) {
  CCDrawTracking::noteGLCall();
  // Building first matters because the build may fill in m_uUniforms, read below.
  ensureBuilt();
  kmMat4 mvp;
  // Projection times model-view, in that order, so a vertex is moved by the model-view matrix
  // first.
  kmMat4Multiply(&mvp, &projection, &modelView);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], projection.mat, 1);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], modelView.mat, 1);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], mvp.mat, 1);
  if (m_uUniforms[kCCUniformTime] >= 0) {
    const float t = secondsSinceStart();
    // Two seconds after the start the shader sees (0.2, 2, 4, 8). Being compared like other
    // values, a new time raises the version.
    setUniformLocationWith4f(m_uUniforms[kCCUniformTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
  }
}

// Smaller variant for shaders that read only the combined matrix; the separate ones and the time
// keep their earlier values.
void CCGLProgram::setUniformForModelViewProjectionMatrix() {
  ensureBuilt();
  kmMat4 modelView;
  kmMat4 projection;
  kmMat4 mvp;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  kmMat4Multiply(&mvp, &projection, &modelView);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], mvp.mat, 1);
}

}  // namespace cocos2d
