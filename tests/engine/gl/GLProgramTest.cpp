/*
 * Takes shader programs from source to readable state on a real GL context: compiling, binding
 * attributes, linking, setting uniforms and failing with a log. Tests that need a working program
 * get one from makeProgram, set values through CCGLProgram and read them back with plain GL
 * queries, so the wrapper is not checked against itself. The remaining tests cover the shared
 * cache of built-in programs, including its state before a context exists, and the release of the
 * shader compiler.
 */
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <array>

#include "RenderTestSupport.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccShaderCompiler.h"
#include "gl/kmGLMatrixStack.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

// CC_MVPMatrix is used here without a declaration, so CCGLProgram has to supply one. The three
// attributes all feed an output; an unused one could be dropped by the linker and have no location
// to check.
const char* kVertex =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  gl_Position = CC_MVPMatrix * a_position;\n"
    "  v_color = a_color;\n"
    "  v_uv = a_texCoord;\n"
    "}\n";

// Holds one uniform each of vec4, vec2, float and int, for the setters to convert to. They all add
// to the final colour, since a uniform without effect may be removed and its location become -1.
const char* kFragment =
    "uniform vec4 u_params;\n"
    "uniform vec2 u_pair;\n"
    "uniform float u_single;\n"
    "uniform int u_count;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  gl_FragColor = v_color * u_params + vec4(u_pair + v_uv, u_single, float(u_count));\n"
    "}\n";

class GLProgramTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with a harness
  // that failed to start.
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }

  // Returns a linked program that is already in use and autoreleased, so callers do not release
  // it. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  CCGLProgram* makeProgram() {
    auto* program = new CCGLProgram();
    program->autorelease();
    EXPECT_TRUE(program->initWithVertexShaderByteArray(kVertex, kFragment));
    // The game binds only these two.
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    // Attribute bindings take effect at link time, so they have to be added before this. Uniform
    // locations exist only after it, which is why updateUniforms follows.
    EXPECT_TRUE(program->link());
    program->updateUniforms();
    // GL writes uniforms to the program in use, so the setters called by the tests depend on this.
    program->use();
    return program;
  }

  // Reads a uniform from GL by name and sets the entries past components to -1. A vec2 holding 0.5
  // and 1.5 therefore compares as {0.5, 1.5, -1, -1}.
  std::array<float, 4> uniformValue(CCGLProgram* program, const char* name, int components) {
    std::array<float, 4> value{-1, -1, -1, -1};
    glGetUniformfv(program->getProgram(), program->getUniformLocationForName(name), value.data());
    for (int i = components; i < 4; ++i) value[static_cast<size_t>(i)] = -1;
    return value;
  }

  PixelHarness harness{8, 8};
};

}  // namespace

// makeProgram does not bind a_color, so location 1 comes from the default that CCGLProgram applies
// itself.
TEST_F(GLProgramTest, ColourAttributeIsBoundToOneByDefault) {
  CCGLProgram* program = makeProgram();
  EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_position"), 0);
  EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_color"), 1);
  EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_texCoord"), 2);
}

TEST_F(GLProgramTest, ExplicitBindingWinsOverTheDefault) {
  auto* program = new CCGLProgram();
  program->autorelease();
  ASSERT_TRUE(program->initWithVertexShaderByteArray(kVertex, kFragment));
  // Location 3 differs from the default 1, so the result shows which of the two bindings won.
  program->addAttribute(kCCAttributeNameColor, 3);
  ASSERT_TRUE(program->link());
  EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_color"), 3);
}

// Plain GL refuses a two-float write to a vec4 with an error, so the setter has to merge the new
// values with the current ones. Linking starts uniforms at zero, giving {0.25, 0.5, 0, 0}; later
// {1, 2, 3, 4} becomes {5, 6, 3, 4} and then {7, 6, 3, 4}.
TEST_F(GLProgramTest, FewerComponentsSetTheLeadingOnesAndKeepTheRest) {
  CCGLProgram* program = makeProgram();
  const GLint params = program->getUniformLocationForName("u_params");
  ASSERT_GE(params, 0);

  program->setUniformLocationWith2f(params, 0.25f, 0.5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(uniformValue(program, "u_params", 4), (std::array<float, 4>{0.25f, 0.5f, 0.0f, 0.0f}));

  program->setUniformLocationWith4f(params, 1, 2, 3, 4);
  program->setUniformLocationWith2f(params, 5, 6);
  EXPECT_EQ(uniformValue(program, "u_params", 4), (std::array<float, 4>{5, 6, 3, 4}));

  program->setUniformLocationWith1f(params, 7);
  EXPECT_EQ(uniformValue(program, "u_params", 4), (std::array<float, 4>{7, 6, 3, 4}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLProgramTest, ExtraComponentsAreDroppedAndTypesConverted) {
  CCGLProgram* program = makeProgram();
  program->setUniformLocationWith4f(program->getUniformLocationForName("u_pair"), 1, 2, 3, 4);
  program->setUniformLocationWith3f(program->getUniformLocationForName("u_single"), 9, 8, 7);
  const GLfloat four[4] = {0.5f, 1.5f, 2.5f, 3.5f};
  // This overwrites the 1 and 2 set above, so the values read back come from the array setter; the
  // earlier call is covered by the error check.
  program->setUniformLocationWith4fv(program->getUniformLocationForName("u_pair"), four, 1);
  program->setUniformLocationWith2f(program->getUniformLocationForName("u_count"), 3, 4);
  // GL keeps an error until it is read, so one query covers all the setter calls above.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(uniformValue(program, "u_pair", 2), (std::array<float, 4>{0.5f, 1.5f, -1, -1}));
  EXPECT_EQ(uniformValue(program, "u_single", 1), (std::array<float, 4>{9, -1, -1, -1}));
  GLint count = -1;
  glGetUniformiv(program->getProgram(), program->getUniformLocationForName("u_count"), &count);
  EXPECT_EQ(count, 3);
}

// GL itself ignores writes to location -1, but reading a value there raises an error. A setter
// that merges with the current value must therefore stop before it reads.
TEST_F(GLProgramTest, LocationMinusOneDoesNothing) {
  CCGLProgram* program = makeProgram();
  EXPECT_EQ(program->getUniformLocationForName("u_missing"), -1);
  program->setUniformLocationWith4f(-1, 1, 2, 3, 4);
  program->setUniformLocationWith1i(-1, 3);
  const GLfloat matrix[16] = {};
  program->setUniformLocationWithMatrix4fv(-1, matrix, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLProgramTest, BuiltinsComeFromTheMatrixStacks) {
  CCGLProgram* program = makeProgram();
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLLoadIdentity();
  kmGLScalef(2, 2, 1);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLLoadIdentity();
  kmGLTranslatef(3, 4, 0);
  // The upload has to happen while both pushed matrices are still on top, before the pops restore
  // what was there.
  program->setUniformsForBuiltins();
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);

  GLfloat mvp[16];
  glGetUniformfv(program->getProgram(), program->getUniformLocationForName("CC_MVPMatrix"), mvp);
  EXPECT_FLOAT_EQ(mvp[0], 2);
  // Matrices are stored by column, so 12 and 13 hold the translation. Projection times model-view
  // scales it: 2 * 3 = 6 and 2 * 4 = 8. The opposite order would leave 3 and 4.
  EXPECT_FLOAT_EQ(mvp[12], 6);
  EXPECT_FLOAT_EQ(mvp[13], 8);
}

TEST_F(GLProgramTest, CompileFailureIsLoggedWithFileNamesAndDrawsNothing) {
  const std::string vertexPath = render_test::writeText("broken.vsh", "attribute vec4 a_position;\nvoid main() { oops }\n");
  const std::string fragmentPath = render_test::writeText("fine.fsh", "void main() { gl_FragColor = vec4(1.0); }\n");
  LogCapture log;
  auto* program = new CCGLProgram();
  program->autorelease();
  EXPECT_FALSE(program->initWithVertexShaderFilename(vertexPath.c_str(), fragmentPath.c_str()));
  EXPECT_TRUE(log.contains("broken.vsh")) << "log names the vertex file";
  EXPECT_FALSE(program->vertexShaderLog().empty());
  EXPECT_FALSE(program->link());
  EXPECT_FALSE(program->isLinked());
  // Using a program that never linked must leave program 0 current, not the one used before.
  program->use();
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(program->getUniformLocationForName("CC_MVPMatrix"), -1);
}

TEST_F(GLProgramTest, MissingSourceFileIsLogged) {
  LogCapture log;
  // This reference-counted object lives on the stack, so it must not be autoreleased; its
  // destructor runs at the end of the scope.
  CCGLProgram program;
  EXPECT_FALSE(program.initWithVertexShaderFilename("shaders/none.vsh", "shaders/none.fsh"));
  EXPECT_TRUE(log.contains("shaders/none.vsh"));
  EXPECT_FALSE(program.link());
}

TEST_F(GLProgramTest, ResetAllowsRecompilingInPlace) {
  const std::string vertexPath = render_test::writeText("ok.vsh", kVertex);
  const std::string fragmentPath = render_test::writeText("ok.fsh", kFragment);
  CCGLProgram program;
  ASSERT_TRUE(program.initWithVertexShaderFilename(vertexPath.c_str(), fragmentPath.c_str()));
  program.setLoadedFromFiles(true);
  ASSERT_TRUE(program.link());
  // Reset drops the link but not the loaded-from-files mark. The default colour binding also has
  // to be applied again, since the test adds no attribute after it.
  program.reset();
  EXPECT_FALSE(program.isLinked());
  ASSERT_TRUE(program.initWithVertexShaderFilename(vertexPath.c_str(), fragmentPath.c_str()));
  ASSERT_TRUE(program.link());
  EXPECT_TRUE(program.isLoadedFromFiles());
  EXPECT_EQ(glGetAttribLocation(program.getProgram(), "a_color"), 1);
}

TEST_F(GLProgramTest, ShaderCacheHasTheBuiltInPrograms) {
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  for (const char* key : {kCCShader_PositionTextureColor, kCCShader_PositionTexture, kCCShader_PositionTexture_uColor,
                          kCCShader_Position_uColor, kCCShader_PositionColor}) {
    CCGLProgram* program = cache->programForKey(key);
    ASSERT_NE(program, nullptr) << key;
    EXPECT_TRUE(program->isLinked()) << key;
  }
  EXPECT_GE(cache->programForKey(kCCShader_Position_uColor)->getUniformLocationForName("u_color"), 0);
  EXPECT_EQ(cache->programForKey("no such key"), nullptr);

  auto* mine = new CCGLProgram();
  cache->addProgram(mine, "mine");
  // The creator gives up its reference here and relies on the cache holding its own.
  mine->release();
  EXPECT_EQ(cache->programForKey("mine"), mine);
}

TEST(ShaderCacheTest, BuiltInsAreBuiltOnceAContextExists) {
  // Earlier tests in this process may have left their context current:
  // start from no cache and no current context.
  CCShaderCache::purgeSharedShaderCache();
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  // No context is current now, so the programs can be registered under their keys but not
  // compiled.
  CCShaderCache* early = CCShaderCache::sharedShaderCache();
  CCGLProgram* sprite = early->programForKey(kCCShader_PositionTextureColor);
  ASSERT_NE(sprite, nullptr) << "registered even without a context";
  EXPECT_FALSE(sprite->isLinked());

  PixelHarness harness(4, 4);
  ASSERT_TRUE(harness.ok()) << harness.error();
  // The harness brings a context, and the programs are then built inside the existing objects. A
  // pointer fetched early stays valid and becomes linked.
  EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor), sprite)
      << "holders keep the same object";
  EXPECT_TRUE(sprite->isLinked());
  // The cache is emptied while the harness and its context still exist, so the next test starts
  // with a fresh one.
  CCShaderCache::purgeSharedShaderCache();
}

// The release reports true only if something was compiled since the last one. The first
// makeProgram gives true, the immediate repeat false, and the second makeProgram makes it true
// again.
TEST_F(GLProgramTest, TheCompilerIsReleasedOnceAfterCompilingAndComesBackForTheNext) {
  makeProgram();
  EXPECT_TRUE(ccReleaseShaderCompilerIfUsed());
  EXPECT_FALSE(ccReleaseShaderCompilerIfUsed()) << "nothing compiled since";
  // A program made after the release compiles, links and sets its uniforms.
  CCGLProgram* program = makeProgram();
  EXPECT_NE(program->getProgram(), 0u);
  program->setUniformLocationWith4f(program->getUniformLocationForName("u_params"), 1, 2, 3, 4);
  EXPECT_EQ(uniformValue(program, "u_params", 4), (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_TRUE(ccReleaseShaderCompilerIfUsed());
}
