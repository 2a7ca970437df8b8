#pragma once
// Custom geometry in one GL array buffer, mirrored by a host array that the
// owner writes in place: addAttribute..., allocate(), write, upload(); per
// draw: bind(), glDrawArrays, unbind(). Needs a current GL context.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>

class BindableBuffer {
 public:
  virtual ~BindableBuffer() = default;
  virtual void bind() = 0;
  virtual void unbind() = 0;
};

class VertexBuffer : public BindableBuffer {
 public:
  struct Attribute {
    GLenum componentType = GL_FLOAT;
    std::uint32_t componentCount = 0;
    GLuint index = 0;
    std::size_t offset = 0;
    bool normalized = false;
  };

  explicit VertexBuffer(std::size_t vertexCount);
  ~VertexBuffer() override;
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  // A float attribute at the current end of the vertex; call before allocate.
  void addAttribute(GLuint index, std::uint32_t componentCount);
  // Zeroed host array and a GL store of the same size.
  virtual void allocate();
  // Sends the whole host array.
  void upload();
  // After a lost context the old name died with it (deleting it could hit
  // another object's new name): take a fresh one and send the host array.
  void recreate();
  // Binds the buffer, points every attribute and enables exactly the
  // position, colour and texture-coordinate attributes among them.
  void bind() override;
  void unbind() override;

  // Which of the engine's vertex-attribute flags bind() enables.
  unsigned int enabledAttributeMask() const;

  std::byte* data() { return host_.get(); }
  float* floats() { return reinterpret_cast<float*>(host_.get()); }
  // Vertex i starts at i × stride bytes.
  float* vertex(std::size_t i) { return reinterpret_cast<float*>(host_.get() + i * stride_); }
  std::size_t stride() const { return stride_; }
  std::size_t vertexCount() const { return vertexCount_; }
  std::size_t byteSize() const { return vertexCount_ * stride_; }
  GLuint name() const { return name_; }
  // One more with every upload: what GL holds changed.
  std::uint64_t uploads() const { return uploads_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }
  bool allocated() const { return host_ != nullptr; }

 private:
  std::vector<Attribute> attributes_;
  GLuint name_ = ~GLuint{0};
  std::unique_ptr<std::byte[]> host_;
  std::size_t stride_ = 0;
  std::size_t vertexCount_;
  GLenum usage_ = GL_DYNAMIC_DRAW;
  std::uint64_t uploads_ = 0;
};
