/*
 * Packs RGBA pictures into 4x4 blocks, 8 bytes of colour preceded in Rgba8 by 8 bytes of alpha,
 * and unpacks them again. encodeImage cuts the picture into blocks and shares block rows among
 * threads. For colour, both ways of halving a block are fitted with separate 4-bit bases and with
 * linked 5-bit bases, and the fit of least weighted error is packed into a 64-bit word. Encoder
 * and decoder share the step tables, and both number texels down the columns (x * 4 + y) although
 * a Block is stored row by row, so a change to either side must be matched in the other.
 */
#include "etc2.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace etc2 {

namespace {

// Byte offset of texel (x, y) in a 4x4 block of RGBA texels.
constexpr std::ptrdiff_t texelOffset(int x, int y) { return (static_cast<std::ptrdiff_t>(y) * 4 + x) * 4; }

// Brightness steps of the colour blocks, by table; pixel index 0..3 picks one.
constexpr int kSteps[8][4] = {{2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},     {13, 42, -13, -42},
                              {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183}};

// Alpha steps of the EAC blocks, by table; pixel index 0..7 picks one, times the multiplier.
constexpr int kAlphaSteps[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};
// The table whose index 4 adds nothing: a block of one alpha is stored exactly with it.
constexpr int kFlatAlphaTable = 13;
constexpr int kFlatAlphaIndex = 4;

// How much an error in red, green and blue counts (about the eye's share of each in brightness).
constexpr int kChannelWeight[3] = {38, 75, 15};

// The encoder measures its errors on values clamped here, just as the decoders clamp, so the error
// compared is that of the colours that come out.
int clampByte(int v) { return std::clamp(v, 0, 255); }

// A texel as the colour fit sees it: its colour and how much it counts.
struct Texel {
    int c[3];
    int weight;
};

// One half of a block fitted: its base colour (quantized), table and pixel indices.
struct HalfFit {
    // Held at the 4 or 5 bits the fit was made with. The struct doesn't record which, so fits of
    // different precision must not be mixed within a block.
    int q[3] = {0, 0, 0};
    int table = 0;
    std::uint8_t index[8] = {};
    // The largest value stands for "nothing fitted yet", so the first candidate given to tryBase
    // wins.
    std::int64_t error = std::numeric_limits<std::int64_t>::max();
};

// Repeats the top bits in the low ones so that the range ends map exactly: 15 at 4 bits and 31 at
// 5 bits both give 255, and 16 at 5 bits gives 128 | 4 = 132.
int expand(int q, int bits) { return bits == 4 ? (q << 4) | q : (q << 3) | (q >> 2); }

// Rounds to the nearest level: 100 at 5 bits is 12.16, so 12, which expands to 99. The clamp
// matters because a mean with steps taken off can fall below 0 or above 255.
int quantize(double value, int bits) {
    const int top = (1 << bits) - 1;
    return std::clamp(static_cast<int>(std::lround(value * top / 255.0)), 0, top);
}

// The error of the half with base `q` and `table`, each texel taking its best step; the
// steps chosen go to `index`.
std::int64_t evaluate(const Texel* half, const int q[3], int bits, int table, std::uint8_t index[8]) {
    const int base[3] = {expand(q[0], bits), expand(q[1], bits), expand(q[2], bits)};
    // Needs 64 bits: eight opaque white texels against a base of 0 with table 0 total over 16
    // billion.
    std::int64_t total = 0;
    for (int i = 0; i < 8; ++i) {
        const Texel& t = half[i];
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (int s = 0; s < 4; ++s) {
            std::int64_t e = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = t.c[c] - clampByte(base[c] + kSteps[table][s]);
                e += static_cast<std::int64_t>(kChannelWeight[c]) * d * d;
            }
            // On a tie the lower index stays, which keeps the result repeatable.
            if (e < best) {
                best = e;
                index[i] = static_cast<std::uint8_t>(s);
            }
        }
        // The weight scales the four candidates of a texel alike, so it can wait until the step is
        // chosen.
        total += best * t.weight;
    }
    return total;
}

// Replaces `best` only when strictly better, so callers can pass the same `best` through many
// candidates and the earliest of equals stays.
void tryBase(const Texel* half, const int q[3], int bits, int table, HalfFit& best) {
    HalfFit fit;
    std::copy(q, q + 3, fit.q);
    fit.table = table;
    fit.error = evaluate(half, q, bits, table, fit.index);
    if (fit.error < best.error) best = fit;
}

// The best table for a fixed base.
HalfFit fitTable(const Texel* half, const int q[3], int bits) {
    // Leaves the base exactly as given, unlike fitHalf. fitDifferential relies on that when the
    // other half dictates the base.
    HalfFit best;
    for (int table = 0; table < 8; ++table) tryBase(half, q, bits, table, best);
    return best;
}

// The weighted mean of the half's colours, less each texel's step when `fit` is given.
void meanColour(const Texel* half, const HalfFit* fit, double mean[3]) {
    // With the steps held, squared error is least at the weighted mean of texel minus step: a red
    // of 100 on step 8 asks for a base of 92. Clamping is ignored here, so the result is a
    // candidate for tryBase to judge. The weights must not sum to zero.
    double sum[3] = {0, 0, 0};
    double weights = 0;
    for (int i = 0; i < 8; ++i) {
        const int step = fit ? kSteps[fit->table][fit->index[i]] : 0;
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(half[i].weight) * (half[i].c[c] - step);
        weights += half[i].weight;
    }
    for (int c = 0; c < 3; ++c) mean[c] = sum[c] / weights;
}

// Base colour and table of one half with `bits` a channel: from the mean colour, the base
// moved to the mean of what each table's steps leave, then its neighbours.
HalfFit fitHalf(const Texel* half, int bits) {
    double mean[3];
    meanColour(half, nullptr, mean);
    const int q0[3] = {quantize(mean[0], bits), quantize(mean[1], bits), quantize(mean[2], bits)};
    HalfFit best;
    for (int table = 0; table < 8; ++table) {
        // Gathers the better of two bases for this table alone. The indices found with q0 are what
        // meanColour subtracts to get the second base, so the order of these calls matters.
        HalfFit first;
        tryBase(half, q0, bits, table, first);
        double moved[3];
        meanColour(half, &first, moved);
        const int q1[3] = {quantize(moved[0], bits), quantize(moved[1], bits), quantize(moved[2], bits)};
        tryBase(half, q1, bits, table, first);
        if (first.error < best.error) best = first;
    }
    const int top = (1 << bits) - 1;
    // A copy, because `best` changes during the search below while the moves must stay around one
    // point.
    const HalfFit centre = best;
    constexpr int kMoves[8][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                  {0, 0, 1}, {0, 0, -1}, {1, 1, 1}, {-1, -1, -1}};
    for (const auto& move : kMoves) {
        int q[3];
        // At the ends of the range a move may clamp back to the centre itself. That repeats some
        // work but can't replace an equal fit.
        for (int c = 0; c < 3; ++c) q[c] = std::clamp(centre.q[c] + move[c], 0, top);
        for (int table = std::max(0, centre.table - 1); table <= std::min(7, centre.table + 1); ++table)
            tryBase(half, q, bits, table, best);
    }
    return best;
}

// The texels of half `side` of a block: side by side halves (2 columns each) or, flipped,
// one above the other (2 rows each). Pixel indices run down the columns.
int texelNumber(int side, bool flip, int i) {
    // For side 1 and i = 5, upright halves give x = 3, y = 1 and so 13; flipped halves give x = 2,
    // y = 3 and so 11. encodeColorBlock gathers texels by this number and packColour places index
    // bits by it, so index[i] stays with its texel.
    const int x = flip ? i / 2 : side * 2 + i / 4;
    const int y = flip ? side * 2 + i % 2 : i % 4;
    return x * 4 + y;
}

// `differential` also tells the precision of the bases: 5 bits when set, 4 when not. packColour
// depends on the two agreeing.
struct BlockFit {
    HalfFit half[2];
    bool flip = false;
    bool differential = false;
    std::int64_t error() const { return half[0].error + half[1].error; }
};

// Both halves at 5 bits, the second within -4..3 of the first a channel: when the halves
// fitted alone are further apart, one of them is moved toward the other.
BlockFit fitDifferential(const Texel halves[2][8], bool flip) {
    BlockFit result;
    result.flip = flip;
    result.differential = true;
    const HalfFit a = fitHalf(halves[0], 5);
    const HalfFit b = fitHalf(halves[1], 5);
    bool near = true;
    // The second base is stored as a signed 3-bit difference, hence the uneven range. One channel
    // outside it is enough to force a move.
    for (int c = 0; c < 3; ++c) near = near && b.q[c] - a.q[c] >= -4 && b.q[c] - a.q[c] <= 3;
    if (near) {
        result.half[0] = a;
        result.half[1] = b;
        return result;
    }
    int towardA[3], towardB[3];
    for (int c = 0; c < 3; ++c) {
        // With a = 10 and b = 20 the difference is cut to 3, so b may move to 13 or a to 17. Both
        // results lie between a and b, so they stay within 0..31; channels already near enough
        // keep their value.
        towardA[c] = a.q[c] + std::clamp(b.q[c] - a.q[c], -4, 3);
        towardB[c] = b.q[c] - std::clamp(b.q[c] - a.q[c], -4, 3);
    }
    const HalfFit bMoved = fitTable(halves[1], towardA, 5);
    const HalfFit aMoved = fitTable(halves[0], towardB, 5);
    // One half keeps its own best fit and the other pays for the move; the cheaper pairing is
    // taken.
    if (a.error + bMoved.error <= aMoved.error + b.error) {
        result.half[0] = a;
        result.half[1] = bMoved;
    } else {
        result.half[0] = aMoved;
        result.half[1] = b;
    }
    return result;
}

std::uint64_t packColour(const BlockFit& fit) {
    std::uint64_t word = 0;
    const HalfFit& a = fit.half[0];
    const HalfFit& b = fit.half[1];
    if (fit.differential) {
        for (int c = 0; c < 3; ++c) {
            // Red, green and blue sit in successive bytes: the 5-bit base starts at bits 59, 51
            // and 43, with the 3-bit difference just below it.
            const int shift = 59 - 8 * c;
            word |= static_cast<std::uint64_t>(a.q[c]) << shift;
            // Masking keeps the low three bits of a negative difference, so -3 is stored as 5 and
            // signed3 turns it back.
            word |= static_cast<std::uint64_t>((b.q[c] - a.q[c]) & 7) << (shift - 3);
        }
        // This bit tells decodeColorBlock to read a base and a difference instead of two 4-bit
        // bases.
        word |= std::uint64_t{1} << 33;
    } else {
        for (int c = 0; c < 3; ++c) {
            const int shift = 60 - 8 * c;
            word |= static_cast<std::uint64_t>(a.q[c]) << shift;
            word |= static_cast<std::uint64_t>(b.q[c]) << (shift - 4);
        }
    }
    word |= static_cast<std::uint64_t>(a.table) << 37;
    word |= static_cast<std::uint64_t>(b.table) << 34;
    if (fit.flip) word |= std::uint64_t{1} << 32;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 8; ++i) {
            const int n = texelNumber(side, fit.flip, i);
            const int index = fit.half[side].index[i];
            // An index is split over two 16-bit planes, high bit at 16 + n and low bit at n. In
            // kSteps the high bit is the sign of the step and the low bit picks the larger one.
            word |= static_cast<std::uint64_t>(index >> 1) << (16 + n);
            word |= static_cast<std::uint64_t>(index & 1) << n;
        }
    return word;
}

// Shifting rather than copying memory puts the top bits in byte 0 whatever the byte order of the
// machine.
void storeBigEndian(std::uint64_t word, std::uint8_t out[8]) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(word >> (56 - 8 * i));
}

std::uint64_t loadBigEndian(const std::uint8_t in[8]) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word = word << 8 | in[i];
    return word;
}

int bits(std::uint64_t word, int low, int count) {
    return static_cast<int>((word >> low) & ((std::uint64_t{1} << count) - 1));
}

// Reads three bits as two's complement: 0..3 stay, 4..7 become -4..-1.
int signed3(int v) { return v >= 4 ? v - 8 : v; }

std::size_t blockBytes(Format format) { return format == Format::Rgb8 ? 8 : 16; }

} // namespace

std::size_t imageBytes(int width, int height, Format format) {
    // Rounds up to whole blocks: a 5x4 picture takes 2x1 blocks, 32 bytes in Rgba8.
    const auto across = static_cast<std::size_t>((width + 3) / 4);
    const auto down = static_cast<std::size_t>((height + 3) / 4);
    return across * down * blockBytes(format);
}

void encodeColorBlock(const Block& texels, std::uint8_t out[8]) {
    Texel all[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* t = texels + texelOffset(x, y);
            // The weight runs from 8 for a clear texel to 263 for an opaque one. Visible colours
            // lead the fit, and the added 8 keeps the divisor in meanColour above zero when the
            // whole block is clear.
            all[x * 4 + y] = {{t[0], t[1], t[2]}, t[3] + 8};
        }
    BlockFit best;
    for (const bool flip : {false, true}) {
        Texel halves[2][8];
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 8; ++i) halves[side][i] = all[texelNumber(side, flip, i)];
        BlockFit individual;
        individual.flip = flip;
        individual.half[0] = fitHalf(halves[0], 4);
        individual.half[1] = fitHalf(halves[1], 4);
        const BlockFit differential = fitDifferential(halves, flip);
        const BlockFit& better = differential.error() <= individual.error() ? differential : individual;
        // The test on `flip` must come first: on the first pass `best` is still unfitted, and
        // adding its two largest-value errors would overflow.
        if (flip == false || better.error() < best.error()) best = better;
    }
    storeBigEndian(packColour(best), out);
}

void encodeAlphaBlock(const Block& texels, std::uint8_t out[8]) {
    int alpha[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) alpha[x * 4 + y] = texels[(y * 4 + x) * 4 + 3];
    const auto [low, high] = std::minmax_element(alpha, alpha + 16);
    // These starting values are the complete answer for a block of one alpha: base plus a step of
    // 0. The search below is skipped then.
    int bestBase = *low, bestMultiplier = 1, bestTable = kFlatAlphaTable;
    int bestIndex[16];
    std::fill(bestIndex, bestIndex + 16, kFlatAlphaIndex);
    if (*low != *high) {
        std::int64_t bestError = std::numeric_limits<std::int64_t>::max();
        for (int table = 0; table < 16; ++table) {
            const int* steps = kAlphaSteps[table];
            // Entries 3 and 7 are the lowest and highest step of a table; table 0 spans 14 + 15 =
            // 29.
            const int span = steps[7] - steps[3];
            const double ideal = static_cast<double>(*high - *low) / span;
            // Tries the whole multipliers around the ideal one: alphas 0..255 on table 0 give
            // 8.79, so 8 and 9. The bounds keep it off 0, which would flatten the steps, and
            // within its 4 bits.
            for (int multiplier = std::max(1, static_cast<int>(ideal));
                 multiplier <= std::min(15, static_cast<int>(ideal) + 1); ++multiplier) {
                // Lines up the middle of the scaled steps with the middle of the alphas: for
                // 0..255, table 0 and multiplier 8 that is 127.5 + 4, rounded to 132.
                const int centre =
                    static_cast<int>(std::lround((*low + *high) / 2.0 - (steps[3] + steps[7]) * multiplier / 2.0));
                for (int base = std::max(0, centre - 1); base <= std::min(255, centre + 1); ++base) {
                    std::int64_t error = 0;
                    int index[16] = {};
                    // Stops once the candidate can't win. `index` is then partly filled, but the
                    // same comparison below keeps it from being copied.
                    for (int i = 0; i < 16 && error < bestError; ++i) {
                        int best = std::numeric_limits<int>::max();
                        for (int s = 0; s < 8; ++s) {
                            const int d = alpha[i] - clampByte(base + steps[s] * multiplier);
                            if (d * d < best) {
                                best = d * d;
                                index[i] = s;
                            }
                        }
                        error += best;
                    }
                    if (error < bestError) {
                        bestError = error;
                        bestBase = base;
                        bestMultiplier = multiplier;
                        bestTable = table;
                        std::copy(index, index + 16, bestIndex);
                    }
                }
            }
        }
    }
    std::uint64_t word = static_cast<std::uint64_t>(bestBase) << 56 | static_cast<std::uint64_t>(bestMultiplier) << 52 |
                         static_cast<std::uint64_t>(bestTable) << 48;
    // Texel 0 takes the highest three of the 48 index bits and texel 15 the lowest;
    // decodeAlphaBlock uses the same shifts.
    for (int i = 0; i < 16; ++i) word |= static_cast<std::uint64_t>(bestIndex[i]) << (45 - 3 * i);
    storeBigEndian(word, out);
}

bool decodeColorBlock(const std::uint8_t in[8], Block& texels) {
    const std::uint64_t word = loadBigEndian(in);
    int base[2][3];
    if (bits(word, 33, 1)) {
        for (int c = 0; c < 3; ++c) {
            const int shift = 59 - 8 * c;
            const int first = bits(word, shift, 5);
            const int second = first + signed3(bits(word, shift - 3, 3));
            // Checked before any texel is written, so `texels` is untouched on false.
            // fitDifferential keeps both bases within 0..31, so blocks encoded here don't end up
            // on this path.
            if (second < 0 || second > 31) return false; // T, H or planar
            base[0][c] = expand(first, 5);
            base[1][c] = expand(second, 5);
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            const int shift = 60 - 8 * c;
            base[0][c] = expand(bits(word, shift, 4), 4);
            base[1][c] = expand(bits(word, shift - 4, 4), 4);
        }
    }
    const int tables[2] = {bits(word, 37, 3), bits(word, 34, 3)};
    const bool flip = bits(word, 32, 1) != 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int side = flip ? y / 2 : x / 2;
            const int n = x * 4 + y;
            const int index = bits(word, 16 + n, 1) << 1 | bits(word, n, 1);
            std::uint8_t* t = texels + texelOffset(x, y);
            // Writes three channels and leaves alpha as the caller or decodeAlphaBlock set it.
            for (int c = 0; c < 3; ++c)
                t[c] = static_cast<std::uint8_t>(clampByte(base[side][c] + kSteps[tables[side]][index]));
        }
    return true;
}

void decodeAlphaBlock(const std::uint8_t in[8], Block& texels) {
    const std::uint64_t word = loadBigEndian(in);
    const int base = bits(word, 56, 8);
    const int multiplier = bits(word, 52, 4);
    const int* steps = kAlphaSteps[bits(word, 48, 4)];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int n = x * 4 + y;
            texels[(y * 4 + x) * 4 + 3] =
                static_cast<std::uint8_t>(clampByte(base + steps[bits(word, 45 - 3 * n, 3)] * multiplier));
        }
}

std::vector<std::uint8_t> encodeImage(const std::uint8_t* rgba, int width, int height, int pitch, Format format,
                                      int threads) {
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    const std::size_t step = blockBytes(format);
    std::vector<std::uint8_t> out(imageBytes(width, height, format));
    // Hands out block rows: the atomic increment gives a row to one thread, and blocks write to
    // separate bytes of `out`, so no lock is needed and the result doesn't depend on the thread
    // count.
    std::atomic<int> nextRow{0};
    auto work = [&] {
        for (int by = nextRow++; by < down; by = nextRow++)
            for (int bx = 0; bx < across; ++bx) {
                // Texels past the picture's edge repeat the edge: they are never sampled, and
                // repeated they cost the fit nothing.
                Block block;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        const int px = std::min(bx * 4 + x, width - 1);
                        const int py = std::min(by * 4 + y, height - 1);
                        std::memcpy(
                            block + texelOffset(x, y),
                            rgba + static_cast<std::ptrdiff_t>(py) * pitch + static_cast<std::ptrdiff_t>(px) * 4, 4);
                    }
                // Must come before encodeColorBlock, which weighs texels by alpha. Without it,
                // colours under low alpha would be fitted loosely though this format stores no
                // alpha.
                if (format == Format::Rgb8)
                    for (int i = 0; i < 16; ++i) block[i * 4 + 3] = 255;
                std::uint8_t* dst = out.data() + (static_cast<std::size_t>(by) * across + bx) * step;
                if (format == Format::Rgba8) {
                    encodeAlphaBlock(block, dst);
                    dst += 8;
                }
                encodeColorBlock(block, dst);
            }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread does a share too; a `threads` of 1 or less starts
    // no other.
    for (int i = 1; i < std::max(1, threads); ++i) workers.emplace_back(work);
    work();
    // The workers use `out` and `nextRow` by reference, so they must finish before this function
    // returns.
    for (std::thread& t : workers) t.join();
    return out;
}

std::vector<std::uint8_t> decodeImage(const std::uint8_t* data, std::size_t size, int width, int height,
                                      Format format) {
    // The signs are tested before imageBytes, whose casts to an unsigned type need sizes that
    // aren't negative. Bytes beyond the needed size are ignored.
    if (width <= 0 || height <= 0 || size < imageBytes(width, height, format)) return {};
    const int across = (width + 3) / 4;
    const std::size_t step = blockBytes(format);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int by = 0; by * 4 < height; ++by)
        for (int bx = 0; bx < across; ++bx) {
            const std::uint8_t* src = data + (static_cast<std::size_t>(by) * across + bx) * step;
            Block block;
            // Gives Rgb8 pictures an opaque alpha, since nothing else writes that channel for
            // them.
            std::fill(block, block + 64, std::uint8_t{255});
            if (format == Format::Rgba8) {
                decodeAlphaBlock(src, block);
                src += 8;
            }
            // One block in a mode decodeColorBlock doesn't read gives up the whole picture; the
            // caller sees an empty vector.
            if (!decodeColorBlock(src, block)) return {};
            // Drops the padding texels past the right and bottom edges: in a picture 5 wide, the
            // second block of a row gives one column.
            for (int y = 0; y < 4 && by * 4 + y < height; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < width; ++x)
                    std::memcpy(out.data() + (static_cast<std::size_t>(by * 4 + y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(bx * 4 + x)) *
                                                 4,
                                block + texelOffset(x, y), 4);
        }
    return out;
}

} // namespace etc2
