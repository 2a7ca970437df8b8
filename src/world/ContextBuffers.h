#pragma once
// The GL context that an owner's vertex buffer names belong to. After the
// context was rebuilt the old names are dead and may belong to new objects
// by then, so the owner's buffers take new names before their data goes up.
class VertexBuffer;

class ContextBuffers {
 public:
  // The names belong to the current context.
  ContextBuffers();
  // Sends the buffer's host array: under its name in the same context,
  // under a new one after a rebuild. Null is skipped.
  void send(VertexBuffer* buffer) const;
  // Once every buffer was sent (or made): the names are the current context's.
  void markCurrent();

 private:
  unsigned int generation_;
};
