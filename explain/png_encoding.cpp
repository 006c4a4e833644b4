/*
 * Turns a raster into the bytes of a whole PNG file held in memory. The pixels become rows led by
 * filter bytes, the rows become one zlib stream of stored blocks with its checksum, and the stream
 * becomes the data of a single chunk between the header chunk and the empty end chunk. Two
 * checksums are at work: Adler-32 covers the rows inside the stream, and a CRC covers each chunk
 * around it.
 */
#include "explain/png_encoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace newton::explain {
namespace {

constexpr std::size_t MOST_STORED = 65535;  // bytes in one stored block
constexpr std::uint32_t ADLER_BASE = 65521;

// Each entry is the CRC remainder of its index as one byte, found by eight single-bit steps, so
// that put_chunk can take a byte at a time. For 128, seven shifts leave 1 and the eighth step
// gives 0xEDB88320.
std::array<std::uint32_t, 256> crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        table[n] = c;
    }
    return table;
}

// Most significant byte first, as PNG's fields and zlib's Adler-32 are stored; the block lengths
// inside deflate run the other way and are written by hand.
void put_u32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> static_cast<unsigned>(shift)));
    }
}

// A chunk: its length, type, data and the CRC of the type and the data.
void put_chunk(std::vector<unsigned char>& out, std::string_view type, const std::vector<unsigned char>& data) {
    static const std::array<std::uint32_t, 256> TABLE = crc_table();
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC starts here, after the length, which it must not cover.
    const std::size_t from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t at = from; at < out.size(); ++at) {
        crc = TABLE[(crc ^ out[at]) & 0xFFU] ^ (crc >> 8U);
    }
    put_u32(out, crc ^ 0xFFFFFFFFU);
}

}  // namespace

std::vector<unsigned char> encode_png(const Raster& raster) {
    // The rows, each after its filter byte (0: none).
    std::vector<unsigned char> rows;
    rows.reserve(static_cast<std::size_t>(raster.height) * (3 * static_cast<std::size_t>(raster.width) + 1));
    for (int y = 0; y < raster.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < raster.width; ++x) {
            const Rgb& pixel = raster.at(x, y);
            rows.insert(rows.end(), {pixel.r, pixel.g, pixel.b});
        }
    }
    // A zlib stream: its header (deflate, the smallest window that is allowed, no dictionary),
    // stored blocks, and the Adler-32 of the rows.
    std::vector<unsigned char> stream = {0x78, 0x01};
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    // Of 70000 bytes the blocks take 65535 and 4465. Empty rows still pass once, since a deflate
    // stream needs a final block.
    for (std::size_t at = 0; at < rows.size() || at == 0; at += MOST_STORED) {
        const std::size_t length = std::min(MOST_STORED, rows.size() - at);
        const bool last = at + length >= rows.size();
        stream.push_back(last ? 1 : 0);
        // The length and then its complement, low byte first: 4465 is 0x1171, written 71 11 8E EE.
        stream.insert(
            stream.end(),
            {static_cast<unsigned char>(length & 0xFFU), static_cast<unsigned char>(length >> 8U),
             static_cast<unsigned char>(~length & 0xFFU), static_cast<unsigned char>((~length >> 8U) & 0xFFU)});
        // The checksum runs on across blocks and leaves out their headers. Reducing at each step
        // keeps both sums below 65521, so they fit the two halves of 32 bits.
        for (std::size_t k = at; k < at + length; ++k) {
            low = (low + rows[k]) % ADLER_BASE;
            high = (high + low) % ADLER_BASE;
            stream.push_back(rows[k]);
        }
        if (last) {
            break;
        }
    }
    put_u32(stream, (high << 16U) | low);

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put_u32(header, static_cast<std::uint32_t>(raster.width));
    put_u32(header, static_cast<std::uint32_t>(raster.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, no filter choice, no interlace
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", stream);
    put_chunk(file, "IEND", {});
    return file;
}

}  // namespace newton::explain
