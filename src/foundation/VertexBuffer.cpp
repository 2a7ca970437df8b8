/*
 * Keeps the vertex data twice, in a host array and in a GL buffer, and every transfer sends the
 * host array whole. The attribute list decides the stride, and through it the size of both copies
 * and the pointers set in bind, so it has to be complete before allocate. A lost context costs
 * only the GL copy, which is rebuilt from the host one.
 */
#include "foundation/VertexBuffer.h"

#include <cstring>

#include "gl/ccGLStateCache.h"

VertexBuffer::VertexBuffer(std::size_t vertexCount) : vertexCount_(vertexCount) { glGenBuffers(1, &name_); }

VertexBuffer::~VertexBuffer() { glDeleteBuffers(1, &name_); }

void VertexBuffer::addAttribute(GLuint index, std::uint32_t componentCount) {
  Attribute attribute;
  attribute.componentCount = componentCount;
  attribute.index = index;
  // The stride so far is where this attribute begins: 3 floats and then 2 give offsets 0 and 12
  // and a final stride of 20.
  attribute.offset = stride_;
  attributes_.push_back(attribute);
  stride_ += componentCount * sizeof(GLfloat);
}

void VertexBuffer::allocate() {
  host_ = std::make_unique<std::byte[]>(byteSize());
  std::memset(host_.get(), 0, byteSize());
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(byteSize()), host_.get(), usage_);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::upload() {
  ++uploads_;
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(byteSize()), host_.get(), usage_);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::recreate() {
  glGenBuffers(1, &name_);
  // Before allocate there is no host array to send, so only the name is renewed.
  if (host_) upload();
}

unsigned int VertexBuffer::enabledAttributeMask() const {
  unsigned int mask = cocos2d::kCCVertexAttribFlag_None;
  for (const Attribute& attribute : attributes_) {
    switch (attribute.index) {
      case cocos2d::kCCVertexAttrib_Position: mask |= cocos2d::kCCVertexAttribFlag_Position; break;
      case cocos2d::kCCVertexAttrib_Color: mask |= cocos2d::kCCVertexAttribFlag_Color; break;
      case cocos2d::kCCVertexAttrib_TexCoords: mask |= cocos2d::kCCVertexAttribFlag_TexCoords; break;
      default: break;  // pointed, but left to the owner to enable
    }
  }
  return mask;
}

void VertexBuffer::bind() {
  // Must come before the pointers: glVertexAttribPointer ties each offset to the buffer bound at
  // that moment.
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  for (const Attribute& attribute : attributes_) {
    glVertexAttribPointer(attribute.index, static_cast<GLint>(attribute.componentCount), attribute.componentType,
                          attribute.normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride_),
                          reinterpret_cast<const void*>(attribute.offset));
  }
  cocos2d::ccGLEnableVertexAttribs(enabledAttributeMask());
}

void VertexBuffer::unbind() { glBindBuffer(GL_ARRAY_BUFFER, 0); }
