// Pictures the host tools save: 24-bit RGB written as PNG with no compression, so that it
// needs no library on any platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zu::host {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row from the top
};

// Throws HostError when the file cannot be written.
void writePng(const std::string& path, const RgbImage& image);

} // namespace zu::host
