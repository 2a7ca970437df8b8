#pragma once
// A linked vertex + fragment shader pair with the engine's built-in uniforms.
//
// Sources carry no #version; a standard header (precision and the built-in
// uniforms CC_PMatrix, CC_MVMatrix, CC_MVPMatrix, CC_Time, CC_Texture0) is
// put in front of both. Before linking, a_position, a_color and a_texCoord are
// bound to 0, 1 and 2 unless addAttribute chose otherwise.
//
// Each program remembers the last value of every uniform. A setter with
// fewer components than the uniform's declared type changes only the leading
// components and keeps the others, so a vec4 set with two floats stays a
// valid call; extra components are dropped. A setter with location -1 does
// nothing. A program that failed to compile or link draws nothing.
#include <GLES2/gl2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CCObject.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCGLContextListener;

enum {
  kCCUniformPMatrix,
  kCCUniformMVMatrix,
  kCCUniformMVPMatrix,
  kCCUniformTime,
  kCCUniformSampler,
  kCCUniform_MAX,
};

#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSampler_s "CC_Texture0"

#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
 public:
  CCGLProgram();
  ~CCGLProgram() override;

  // Compiles both shaders; false (and a log line naming the sources) on failure.
  bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
  // Reads both files through CCFileUtils, then compiles them.
  bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);

  // Binds an attribute name to an index for the next link.
  void addAttribute(const char* attributeName, GLuint index);
  // Links and reads the active uniforms; false (and a log line) on failure.
  bool link();
  // Looks up the built-in uniforms (after link).
  void updateUniforms();
  void use();

  GLint getUniformLocationForName(const char* name) const;
  GLint getUniformLocation(const char* name) const { return getUniformLocationForName(name); }

  void setUniformLocationWith1i(GLint location, GLint i1);
  void setUniformLocationWith1f(GLint location, GLfloat f1);
  void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
  void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
  void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
  void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                       unsigned int numberOfMatrices);

  // Projection, model-view and their product from the matrix stacks, the time
  // and texture unit 0.
  void setUniformsForBuiltins();
  // The same with explicit matrices (the batching renderer draws with its own).
  void setUniformsForBuiltins(const kmMat4& modelView, const kmMat4& projection);
  void setUniformForModelViewProjectionMatrix();

  // Drops shaders and program so the object can be initialised again (after
  // a context loss); keeps the attribute bindings. After a loss the names
  // are already forgotten, so nothing of the new context is deleted.
  void reset();

  // The context is gone: forget program and shader names without deleting
  // them; the program draws nothing until initialised and linked again.
  void forgetGLNames();

  GLuint getProgram() const {
    ensureBuilt();
    return m_uProgram;
  }
  bool isLinked() const {
    ensureBuilt();
    return m_bLinked;
  }

  // Leaves the compiling and linking to `build`, run the first time the
  // program is used, bound or asked about while a GL context is current:
  // a program nothing draws with costs nothing at start-up.
  void buildWhenFirstUsed(std::function<void(CCGLProgram&)> build);

  std::string vertexShaderLog() const { return m_vertexLog; }
  std::string fragmentShaderLog() const { return m_fragmentLog; }
  std::string programLog() const { return m_programLog; }

  // Set after loading from files by the game's shader loader; stored only.
  void setLoadedFromFiles(bool loaded) { m_bLoadedFromFiles = loaded; }
  bool isLoadedFromFiles() const { return m_bLoadedFromFiles; }

  // One more whenever a uniform the game sets changes value (the built-in
  // matrices, set for every draw, aside): what the program draws may differ.
  unsigned int getUniformVersion() const { return m_uUniformVersion; }
  // The program reads the built-in time uniform: it draws differently every frame.
  bool readsTime() const { return m_uUniforms[kCCUniformTime] >= 0; }

  // The header put in front of every vertex / fragment source.
  static const char* vertexShaderHeader();
  static const char* fragmentShaderHeader();

 private:
  // What link learned about one active uniform, plus its last value.
  struct UniformSlot {
    GLenum type = 0;
    GLint arraySize = 1;
    std::vector<GLfloat> floats;
    std::vector<GLint> ints;
  };

  bool compileShader(GLuint* shader, GLenum type, const GLchar* source, std::string* log);
  void readActiveUniforms();
  void setFloats(GLint location, const GLfloat* values, unsigned int components);
  void setInts(GLint location, const GLint* values, unsigned int components);
  void deleteShaders();
  void ensureBuilt() const;

  GLuint m_uProgram = 0;
  GLuint m_uVertShader = 0;
  GLuint m_uFragShader = 0;
  GLint m_uUniforms[kCCUniform_MAX] = {-1, -1, -1, -1, -1};
  bool m_bLinked = false;
  bool m_bLoadedFromFiles = false;
  bool m_bReportedUnusable = false;
  unsigned int m_uUniformVersion = 0;

  // Human-readable origin of the sources, for logs.
  std::string m_sourceNames = "<inline sources>";
  std::string m_vertexLog;
  std::string m_fragmentLog;
  std::string m_programLog;
  std::map<std::string, GLuint> m_attributeBindings;
  std::map<GLint, UniformSlot> m_uniformSlots;
  std::unique_ptr<CCGLContextListener> m_contextListener;
  mutable std::function<void(CCGLProgram&)> m_pendingBuild;
};

}  // namespace cocos2d
