// Every program compiles and links on an OpenGL ES 2 driver (Mesa's software
// renderer, no window) with the header the engine prepends, and each
// uniform its users set is active.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "resource_files.h"
#include "shader_programs.h"

namespace {

// The sources rely on these names without declaring them, so compile() puts the block ahead of
// each body. A declaration alone does not make a uniform active, which is why the test can still
// ask whether CC_MVPMatrix is really used.
const char* const kBuiltins =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform sampler2D CC_Texture0;\n";

// Owns one display and context for the length of a test case. The constructor returns early on a
// failed step and leaves ready_ false, so callers must ask ready() before making any GL call.
class GlContext {
 public:
  GlContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no window system. When the entry point is absent or gives no
    // display, the next line falls back to the default display.
    if (getPlatformDisplay) display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
    eglBindAPI(EGL_OPENGL_ES_API);
    // EGL_SURFACE_TYPE defaults to window configs; setting it to 0 also admits configs that cannot
    // draw to a window.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count == 0) return;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    // No surface is bound because compiling and linking need only a current context; a driver that
    // refuses this leaves ready_ false.
    ready_ = context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  // Also runs after a partly failed constructor, hence the handle checks. The context is released
  // first, since destroying a current one is put off until it is no longer current.
  ~GlContext() {
    if (display_ != EGL_NO_DISPLAY) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
      eglTerminate(display_);
    }
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  bool ready() const { return ready_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool ready_ = false;
};

// Compiles one stage; returns 0 and fills `log` on failure.
GLuint compile(GLenum stage, const std::string& body, std::string& log) {
  const std::string header = std::string(stage == GL_FRAGMENT_SHADER ? "precision mediump float;\n" : "") + kBuiltins;
  const std::string text = header + body;
  const char* src = text.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[4096] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

class ShaderProgramBuild : public testing::TestWithParam<asset_test::ShaderProgram> {};

TEST_P(ShaderProgramBuild, CompilesLinksAndExposesItsUniforms) {
  GlContext gl;
  if (!gl.ready()) GTEST_SKIP() << "no OpenGL ES 2 context available";
  const auto& program = GetParam();
  // A file that yields nothing becomes an empty body with no main, so the program cannot link.
  auto read = [](const char* file) {
    return asset_test::readFile(asset_test::resourceDir() / "shaders" / file).value_or("");
  };
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, read(program.vertex), log);
  ASSERT_NE(vs, 0u) << program.vertex << ":\n" << log;
  GLuint fs = compile(GL_FRAGMENT_SHADER, read(program.fragment), log);
  ASSERT_NE(fs, 0u) << program.fragment << ":\n" << log;
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  // Bindings take effect at the next link, so they must come before glLinkProgram.
  glBindAttribLocation(id, 0, "a_position");
  glBindAttribLocation(id, 2, "a_texCoord");
  glLinkProgram(id);
  GLint linked = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &linked);
  char buffer[4096] = {};
  glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
  EXPECT_TRUE(linked) << program.key << ":\n" << buffer;
  if (linked) {
    EXPECT_EQ(glGetAttribLocation(id, "a_position"), 0);
    // A location of -1 means the linker found the uniform unused, even if it is declared.
    EXPECT_NE(glGetUniformLocation(id, "CC_MVPMatrix"), -1) << program.key;
    for (const char* uniform : program.uniforms)
      EXPECT_NE(glGetUniformLocation(id, uniform), -1) << program.key << " does not use " << uniform;
  }
  glDeleteProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
}

// The key becomes the test's name suffix, so keys must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Programs, ShaderProgramBuild, testing::ValuesIn(asset_test::shaderPrograms()),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
