#pragma once
// The packaged part library is stored XOR-ed with a fixed 256-byte table.
// It only keeps the file from reading as plain text; it protects nothing,
// and the reader treats the decoded bytes as untrusted input. Shared by the
// game and the tool that packs the file, so both use the same table.
#include <cstddef>

// XORs byte i with table entry i mod 256; applying it twice restores the bytes.
void scrambleGarageBytes(unsigned char* bytes, std::size_t size);
