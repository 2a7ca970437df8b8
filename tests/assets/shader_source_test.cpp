// Shader sources: the engine prepends the precision and its built-in
// uniforms, so the files must not declare them; each program's pair declares
// the attributes and the uniforms its users set.
#include <gtest/gtest.h>

#include <regex>

#include "resource_files.h"
#include "shader_programs.h"

namespace {

// A file that yields nothing comes back as an empty string, which the test below rejects before
// searching it.
std::string source(const char* file) {
  return asset_test::readFile(asset_test::resourceDir() / "shaders" / file).value_or("");
}

// The table's 20 programs name 17 different vertex and 17 different fragment files, 34 together,
// so a new source file changes this number.
TEST(ShaderSources, ThereAreThirtyFourFiles) {
  auto count = asset_test::filesWithExtension(".vsh").size() + asset_test::filesWithExtension(".fsh").size();
  EXPECT_EQ(count, 34u);
}

class ShaderPair : public testing::TestWithParam<asset_test::ShaderProgram> {};

TEST_P(ShaderPair, DeclaresWhatTheEngineAndItsUsersNeed) {
  const auto& program = GetParam();
  const std::string vsh = source(program.vertex);
  const std::string fsh = source(program.fragment);
  ASSERT_FALSE(vsh.empty()) << program.vertex;
  ASSERT_FALSE(fsh.empty()) << program.fragment;
  for (const std::string* text : {&vsh, &fsh}) {
    // GLSL wants #version ahead of everything but comments and blanks, which the prepended header
    // would prevent.
    EXPECT_EQ(text->find("#version"), std::string::npos);
    EXPECT_FALSE(std::regex_search(*text, std::regex(R"(^\s*precision\s)", std::regex::multiline)));
    EXPECT_FALSE(std::regex_search(*text, std::regex(R"(uniform\s+\w+\s+CC_)")));
  }
  EXPECT_TRUE(std::regex_search(vsh, std::regex(R"(attribute\s+vec4\s+a_position\s*;)")));
  EXPECT_TRUE(std::regex_search(vsh, std::regex(R"(attribute\s+vec2\s+a_texCoord\s*;)")));
  EXPECT_NE(vsh.find("gl_Position"), std::string::npos);
  EXPECT_NE(fsh.find("gl_FragColor"), std::string::npos);
  for (const char* uniform : program.uniforms) {
    // Exactly one word, the type, may stand between uniform and the name, so a precision qualifier
    // there would not match. The closing semicolon keeps "t" from matching a declaration of "t2".
    const std::regex declared(std::string(R"(uniform\s+\w+\s+)") + uniform + R"(\s*;)");
    // One declaration in either stage is enough.
    EXPECT_TRUE(std::regex_search(vsh, declared) || std::regex_search(fsh, declared))
        << program.key << " lacks " << uniform;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ShaderPair, testing::ValuesIn(asset_test::shaderPrograms()),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
