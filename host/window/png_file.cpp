/*
 * Builds a whole PNG file in memory and then writes it in one call. The pixels become filter-0 RGB
 * rows, wrapped in a zlib stream of uncompressed deflate blocks. That stream goes into a single
 * IDAT chunk, between IHDR and IEND. Each chunk is its length, type, data and a CRC over type and
 * data. Nothing is written unless the image's size checks pass first.
 */
#include "png_file.h"

#include <array>
#include <cstdio>
#include <memory>

#include "host_error.h"

namespace zu::host {
namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    // The reflected CRC-32 table that PNG chunks use, built once on the first call.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting before and after gives the standard CRC-32 when crc is 0, and lets a nonzero crc
    // continue an earlier run.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const Bytes& data) {
    // The zlib checksum of the uncompressed bytes; empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it is counted from here.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes storedZlib(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    // A stored block's length field is 16 bits, so 70000 bytes become a block of 65535 and a last
    // block of 4465.
    constexpr std::size_t kMaxBlock = 65535;
    std::size_t done = 0;
    // do-while so that empty input still gets one final, empty block.
    do {
        const std::size_t size = std::min(kMaxBlock, raw.size() - done);
        const bool last = done + size == raw.size();
        // The first byte marks the last block with 1; the block type bits, 00 for stored, are zero
        // in both cases.
        out.push_back(last ? 1 : 0);
        const auto length = static_cast<std::uint16_t>(size);
        // The length and its ones' complement, each little-endian, as stored blocks require.
        const auto complement = static_cast<std::uint16_t>(~length);
        out.insert(out.end(), {static_cast<unsigned char>(length & 0xFF),
                               static_cast<unsigned char>(length >> 8),
                               static_cast<unsigned char>(complement & 0xFF),
                               static_cast<unsigned char>(complement >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
                   raw.begin() + static_cast<std::ptrdiff_t>(done + size));
        done += size;
    } while (done < raw.size());
    // The Adler-32 of the uncompressed data ends the stream, big-endian.
    putBigEndian(out, adler32(raw));
    return out;
}

} // namespace

void writePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        throw HostError("cannot write " + path + ": the picture is empty");
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits per channel, RGB, no interlace

    Bytes raw; // each row: filter type 0, then R, G, B per pixel
    // One filter byte and 3 bytes per pixel per row: a 2 × 2 image gives 14 bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * image.width));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t rgb = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            raw.insert(raw.end(),
                       {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                        static_cast<unsigned char>(rgb)});
        }
    }

    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});

    // The file closes on every path, the throw included.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                              &std::fclose);
    if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size())
        throw HostError("cannot write " + path);
}

} // namespace zu::host
