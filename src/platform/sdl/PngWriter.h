#pragma once
// A small PNG encoder for screenshots: 8-bit RGBA, no interlace, the image data in stored (uncompressed)
// deflate blocks, so it needs no compression library. Files are larger than a compressing encoder's
// (about width * height * 4 bytes) but every PNG reader opens them.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

// Encodes top-down RGBA rows (width * height * 4 bytes). Empty when the size is not positive or the
// buffer is too small.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t byteCount);
// Encodes and writes the file; false (and the reason in error) when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// The checksums PNG and zlib use, exposed for the tests.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace platform::sdl
