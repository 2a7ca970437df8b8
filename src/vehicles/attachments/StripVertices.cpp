/*
 * Finishes a cloth strip whose positions are already in the buffer, spreading its end columns and
 * filling in depth and texture coordinates.
 */
#include "vehicles/attachments/StripVertices.h"

#include "foundation/VertexBuffer.h"

namespace attachments {

namespace {
float endShift(int column, int columnCount) {
  if (column == 0) return -0.08f;
  if (column == 1) return -0.04f;
  if (column == columnCount - 1) return 0.08f;
  if (column == columnCount - 2) return 0.04f;
  return 0.0f;
}
}  // namespace

void finishClothColumns(VertexBuffer& buffer, int columnCount) {
  for (int i = 0; i < columnCount; ++i) {
    const float u = (i % 2 == 0) ? 0.0f : 1.0f;
    const float shift = endShift(i, columnCount);
    for (int side = 0; side < 2; ++side) {
      float* v = buffer.vertex(static_cast<std::size_t>(2 * i + side));
      // Added to what is there, so a second call would widen the strip again. Of 17 columns, 15
      // and 16 move by 0.04 and 0.08.
      v[0] += shift;
      v[2] = 0.0f;
      v[3] = u;
      v[4] = static_cast<float>(side);
    }
  }
}

}  // namespace attachments
