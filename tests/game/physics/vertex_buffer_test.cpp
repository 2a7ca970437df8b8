// Vertex buffers: attribute layout and mask, GL store, uploads, deletion.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/VertexBuffer.h"
#include "physics_test_support.h"

namespace {

using namespace cocos2d;
using physics_test::DrawHook;
using physics_test::FixtureTest;

// Checks VertexBuffer against the state that GL itself reports and against drawn pixels, on the
// context the base fixture creates. Attributes are added first, since their sizes fix the stride
// and so the size of the store that allocate makes. Vertices are then written to the host array,
// sent by upload and drawn between bind and unbind. GL state outlives a buffer, so tests that bind
// attributes by hand switch them off again at the end.
class VertexBufferTest : public FixtureTest {};

// A failed query leaves the value untouched, so -1 cannot pass for a disabled attribute, which
// reads 0.
GLint attribute(GLuint index, GLenum what) {
  GLint value = -1;
  glGetVertexAttribiv(index, what, &value);
  return value;
}

TEST_F(VertexBufferTest, LayoutOfPositionAndTextureCoordinates) {
  VertexBuffer buffer(4);
  EXPECT_EQ(buffer.stride(), 0u);
  EXPECT_EQ(buffer.enabledAttributeMask(), 0u);
  buffer.addAttribute(0, 3);
  buffer.addAttribute(2, 2);
  // Three floats take 12 bytes and two take 8, which gives the stride of 20 and the second offset
  // of 12. The mask has one bit per index: 1 for index 0 plus 4 for index 2 is 5.
  EXPECT_EQ(buffer.stride(), 20u);
  ASSERT_EQ(buffer.attributes().size(), 2u);
  EXPECT_EQ(buffer.attributes()[0].offset, 0u);
  EXPECT_EQ(buffer.attributes()[1].offset, 12u);
  EXPECT_FALSE(buffer.attributes()[1].normalized);
  EXPECT_EQ(buffer.enabledAttributeMask(), 5u);
  buffer.addAttribute(3, 1);  // pointed but never enabled through the mask
  EXPECT_EQ(buffer.enabledAttributeMask(), 5u);
  buffer.addAttribute(1, 4);
  EXPECT_EQ(buffer.enabledAttributeMask(), 7u);
}

TEST_F(VertexBufferTest, AllocateZeroesHostAndMakesTheStore) {
  VertexBuffer buffer(6);
  buffer.addAttribute(0, 3);
  buffer.addAttribute(2, 2);
  EXPECT_FALSE(buffer.allocated());
  buffer.allocate();
  ASSERT_TRUE(buffer.allocated());
  for (std::size_t i = 0; i < 6 * 5; ++i) EXPECT_EQ(buffer.floats()[i], 0.0f);
  // A vertex is 5 floats, so vertex 2 starts at float 10; 6 vertices of 20 bytes make the 120
  // checked below.
  EXPECT_EQ(buffer.vertex(2), buffer.floats() + 10);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.name());
  GLint size = 0;
  GLint usage = 0;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(size, 120);
  EXPECT_EQ(usage, GL_DYNAMIC_DRAW);
}

TEST_F(VertexBufferTest, BindPointsEveryAttributeAndEnablesTheMask) {
  VertexBuffer buffer(3);
  buffer.addAttribute(0, 3);
  buffer.addAttribute(2, 2);
  buffer.addAttribute(3, 1);
  buffer.allocate();
  buffer.bind();
  GLint bound = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), buffer.name());
  EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 1);
  EXPECT_EQ(attribute(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 0);
  EXPECT_EQ(attribute(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 1);
  EXPECT_EQ(attribute(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 0);
  EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_SIZE), 3);
  // The third attribute adds 4 bytes, so the stride is 24 here. Index 3 is part of the layout
  // although its array stays disabled.
  EXPECT_EQ(attribute(2, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 24);
  EXPECT_EQ(static_cast<GLuint>(attribute(3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), buffer.name());
  // With a buffer bound, GL treats the attribute pointer as a byte offset into it, so the value
  // read back is 12 and not an address.
  GLvoid* offset = nullptr;
  glGetVertexAttribPointerv(2, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), 12u);
  buffer.unbind();
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  // Goes through the cocos2d helper so that its cached record of enabled arrays stays in step with
  // GL.
  ccGLEnableVertexAttribs(0);
}

TEST_F(VertexBufferTest, EveryUploadSendsTheWholeArray) {
  VertexBuffer buffer(4);
  buffer.addAttribute(0, 3);
  buffer.allocate();
  // Writes x and y only; z keeps the zero from allocate. The corners are in triangle strip order.
  auto quad = [&](float x0, float x1) {
    const float corners[4][2] = {{x0, 0}, {x1, 0}, {x0, 64}, {x1, 64}};
    for (int i = 0; i < 4; ++i) {
      buffer.vertex(i)[0] = corners[i][0];
      buffer.vertex(i)[1] = corners[i][1];
    }
    buffer.upload();
  };
  CCGLProgram* flat = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  ASSERT_NE(flat, nullptr);
  // The hook captures the buffer by reference and draws whatever was uploaded last, so the second
  // frame needs no new node.
  harness->scene()->addChild(DrawHook::create([&] {
    flat->use();
    flat->setUniformsForBuiltins();
    flat->setUniformLocationWith4f(flat->getUniformLocationForName("u_color"), 1, 1, 1, 1);
    buffer.bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    buffer.unbind();
  }));
  // Covers the left half of the 64 pixel view, so x = 10 is white and x = 50 is not. The second
  // quad swaps them, which shows that the new upload replaced the old vertices.
  quad(0, 32);
  harness->drawFrame();
  EXPECT_TRUE(colorNear(harness->pixelAt(10, 30), ccc4(255, 255, 255, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(50, 30), ccc4(255, 255, 255, 255)));
  quad(32, 64);
  harness->drawFrame();
  EXPECT_FALSE(colorNear(harness->pixelAt(10, 30), ccc4(255, 255, 255, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(50, 30), ccc4(255, 255, 255, 255)));
  // The scene outlives this function, so the hook has to go before the buffer it refers to.
  harness->scene()->removeAllChildrenWithCleanup(true);
}

TEST_F(VertexBufferTest, DestroyedBeforeAllocationStillDeletesItsName) {
  GLuint name = 0;
  {
    // The inner scope ends the buffer's life while the context is still there to be asked about
    // the name.
    VertexBuffer buffer(8);
    buffer.addAttribute(0, 3);
    name = buffer.name();
    buffer.bind();  // makes the GL object exist
    buffer.unbind();
    EXPECT_TRUE(glIsBuffer(name));
    EXPECT_FALSE(buffer.allocated());
  }
  EXPECT_FALSE(glIsBuffer(name));
  ccGLEnableVertexAttribs(0);
}

}  // namespace
