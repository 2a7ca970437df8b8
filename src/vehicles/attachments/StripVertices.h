#pragma once
// The texture layout the cloth strips share (cape and skirt): two vertices a
// column, top then bottom; u alternates 0, 1 so the picture repeats mirrored
// from column to column, v is 0 on top and 1 at the bottom; the two end
// columns on each side are pulled outwards a little so the cloth overhangs.
#include <cstddef>

class VertexBuffer;

namespace attachments {

// Writes u, v and z (0) of every column and shifts the end columns in x.
// Call after the positions are written.
void finishClothColumns(VertexBuffer& buffer, int columnCount);

}  // namespace attachments
