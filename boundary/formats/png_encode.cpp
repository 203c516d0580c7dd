/*
 * Builds the bytes of an indexed PNG file in memory. EncodePng checks the picture, lays its rows
 * out with a filter byte before each, and passes them to Deflate, whose output it wraps as a zlib
 * stream and frames into chunks. Deflate turns the rows into literals and back references, which
 * PutSymbol and PutMatch send as codes through one BitWriter, so the order of those calls is the
 * order of the bits in the file. Only the checksum table outlives a call.
 */
#include "boundary/formats/png_encode.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pc {
namespace {

// --- Checksums ------------------------------------------------------------------------------

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets a sum be continued: an earlier result passed as crc
    // gives the sum of both pieces together.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : data) {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16 bits. The single
        // byte 97 gives a = 98, b = 98 and the result 0x00620062.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// --- Deflate with the fixed codes ------------------------------------------------------------

// Bits go out from the lowest up; Huffman codes are sent from their top bit.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t bits = 0;
    int count = 0;

    // The value must have no bits set above its lowest n, or they would spill into what follows.
    // At most 7 bits wait between calls, so up to 25 more fit in the 32.
    void Put(uint32_t value, int n) {
        bits |= value << count;
        count += n;
        for (; count >= 8; count -= 8, bits >>= 8) out.push_back(uint8_t(bits));
    }
    void PutCode(uint32_t code, int n) {
        uint32_t reversed = 0;
        // Put sends the lowest bit first, so the code is turned round: 0x30 in 8 bits, 00110000,
        // becomes 00001100.
        for (int k = 0; k < n; ++k) reversed |= ((code >> k) & 1) << (n - 1 - k);
        Put(reversed, n);
    }
    void Flush() {
        if (count > 0) out.push_back(uint8_t(bits));
        bits = 0;
        count = 0;
    }
};

// A symbol of the literal/length alphabet, 0 to 285.
void PutSymbol(BitWriter& w, uint32_t symbol) {
    if (symbol < 144) w.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) w.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.PutCode(symbol - 256, 7);
    else w.PutCode(0xC0 + symbol - 280, 8);
}

constexpr std::array<uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code whose base is the largest not above value.
template <size_t N>
size_t CodeOf(const std::array<uint16_t, N>& base, int value) {
    // The value must not be below the first base, or the subtraction wraps. Length 14 stops at
    // base 15, index 10, and so gives index 9, base 13, with 1 left for the extra bit.
    return size_t(std::upper_bound(base.begin(), base.end(), value) - base.begin()) - 1;
}

void PutMatch(BitWriter& w, int length, int distance) {
    const size_t l = CodeOf(LengthBase, length);
    PutSymbol(w, 257 + uint32_t(l));
    w.Put(uint32_t(length - LengthBase[l]), LengthExtra[l]);
    const size_t d = CodeOf(DistanceBase, distance);
    // Distance codes are plain 5-bit numbers, sent top bit first, but their extra bits go lowest
    // first. Distance 100 is code 13, base 97, then 3 in 5 bits.
    w.PutCode(uint32_t(d), 5);
    w.Put(uint32_t(distance - DistanceBase[d]), DistanceExtra[d]);
}

constexpr int Window = 32768, ShortestMatch = 3, LongestMatch = 258, Candidates = 16;

// One block: literals and back references found through chains of earlier places with the
// same three bytes.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    BitWriter w{out};
    w.Put(1, 1);  // the last block
    w.Put(1, 2);  // fixed codes
    const int n = int(data.size());
    // The newest place for each hash is in head, and previous links each place to the one before
    // it; -1 ends a chain.
    std::vector<int> head(1 << 15, -1), previous(data.size(), -1);
    auto hash = [&](int i) {
        return (data[size_t(i)] << 10 ^ data[size_t(i) + 1] << 5 ^ data[size_t(i) + 2]) & 0x7FFF;
    };
    auto remember = [&](int i) {
        // The last two places have no three bytes to hash, and hashing them would read past the
        // end.
        if (i + ShortestMatch > n) return;
        const int h = hash(i);
        previous[size_t(i)] = head[size_t(h)];
        head[size_t(h)] = i;
    };
    for (int i = 0; i < n;) {
        int best = 0, distance = 0;
        if (i + ShortestMatch <= n) {
            const int most = std::min(LongestMatch, n - i);
            int tries = Candidates;
            // Chains run from newest to oldest, so the first place beyond the window ends the
            // search. Different bytes can share a hash, so each candidate is compared in full.
            for (int j = head[size_t(hash(i))]; j >= 0 && i - j <= Window && tries-- > 0 && best < most;
                 j = previous[size_t(j)]) {
                int length = 0;
                while (length < most && data[size_t(j + length)] == data[size_t(i + length)]) ++length;
                // Only a longer match replaces the best, so among equals the nearest wins, which
                // needs no more extra bits.
                if (length > best) best = length, distance = i - j;
            }
        }
        if (best >= ShortestMatch) {
            PutMatch(w, best, distance);
            // Places inside the match are remembered too, so later matches can start there. This
            // must follow the search, or a place would find itself at distance 0.
            for (int k = 0; k < best; ++k) remember(i + k);
            i += best;
        } else {
            PutSymbol(w, data[size_t(i)]);
            remember(i++);
        }
    }
    PutSymbol(w, 256);
    w.Flush();
    return out;
}

// --- The file -------------------------------------------------------------------------------

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length before them.
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.index.size() != size_t(img.width) * size_t(img.height) ||
        img.palette.empty() || img.palette.size() > 256)
        return {};
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(img.width));
    PutBigEndian(header, uint32_t(img.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, deflate, no filter choice, not interlaced
    std::vector<uint8_t> palette;
    for (const Rgb8& c : img.palette) palette.insert(palette.end(), {c.r, c.g, c.b});

    // Every row starts with filter 0: the bytes as they are.
    std::vector<uint8_t> rows;
    rows.reserve(img.index.size() + size_t(img.height));
    for (int y = 0; y < img.height; ++y) {
        rows.push_back(0);
        const auto row = img.index.begin() + long(y) * img.width;
        rows.insert(rows.end(), row, row + img.width);
    }
    std::vector<uint8_t> zlib{0x78, 0x01};  // deflate, 32 KB window, no dictionary
    const std::vector<uint8_t> deflated = Deflate(rows);
    zlib.insert(zlib.end(), deflated.begin(), deflated.end());
    // The checksum is of the rows before compression, filter bytes included.
    PutBigEndian(zlib, Adler32(rows));

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "PLTE", palette);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace pc
