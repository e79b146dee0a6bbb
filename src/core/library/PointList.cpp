#include "core/library/PointList.h"

#include "core/library/NumberText.h"
#include "core/library/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

// The wide reader needs the compiler's per-function targets; the Windows build keeps to the
// portable reader (its compiler cannot align the stack for 64-byte spills).
#if defined(__x86_64__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define QS_POINT_LIST_WIDE 1
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's own 512-bit intrinsics trip its uninitialised-use warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#endif

namespace qs {

namespace {

constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kHighBits = 0x8080808080808080U;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FU;

// The signs of a point list follow no pattern a branch could learn: the sign bit is set instead.
double withSign(double v, bool negative) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | (std::uint64_t{negative} << 63U));
}

// Eight digit values (0-9, the most significant in the first byte) as one number: pairs, then
// fours, then the eight, each step one multiplication.
constexpr std::uint64_t eightDigits(std::uint64_t v) {
    v = v * 10U + (v >> 8U);
    return (((v & 0x000000FF000000FFU) * (100U + (1000000ULL << 32U))) +
            (((v >> 16U) & 0x000000FF000000FFU) * (1U + (10000ULL << 32U)))) >>
           32U;
}

// (1 << 8k) - 1: the first k bytes of a word.
constexpr std::array<std::uint64_t, 9> kLowBytes = {
    0, 0xFFU, 0xFFFFU, 0xFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFFFU, 0xFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFU, ~std::uint64_t{0}};

// A piece in the usual form of at most 8 characters after its sign, read from one 8-byte word:
// most numbers of the file ("2,266855", "0", "15,5") are such pieces. The first byte that is
// no digit is either the "." that ends the piece or its comma, and then the next one must be
// the "."; the comma is taken out by shifting the fraction digits down one byte. Answers where
// the piece ends, its digits (m) and fraction digits, or false to let the character loop decide.
// The 9 bytes from q must be readable.
bool shortPiece(const char* q, const char*& end, std::uint64_t& m, int& frac) {
    std::uint64_t w = 0;
    std::memcpy(&w, q, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = __builtin_bswap64(w);
    }
    const std::uint64_t t = w ^ (kOnes * '0'); // digits become their values
    const std::uint64_t notDigits = (((t & kLow7) + kOnes * 0x76U) | t) & kHighBits;
    if (notDigits == 0) {
        return false; // eight digits or more before any separator
    }
    constexpr unsigned kDot = '.' ^ '0';
    constexpr unsigned kComma = ',' ^ '0';
    const int first = std::countr_zero(notDigits) / 8;
    const unsigned separator = static_cast<unsigned>(t >> (8 * first)) & 0xFFU;
    if (separator == kDot) {
        if (first == 0) {
            return false;
        }
        m = eightDigits(t << (8 * (8 - first)));
        frac = 0;
        end = q + first;
        return true;
    }
    if (separator != kComma) {
        return false;
    }
    const std::uint64_t rest = notDigits & (notDigits - 1);
    int dot = 8;
    if (rest != 0) {
        dot = std::countr_zero(rest) / 8;
        if ((static_cast<unsigned>(t >> (8 * dot)) & 0xFFU) != kDot) {
            return false;
        }
    } else if (q[8] != '.') {
        return false;
    }
    const int digits = dot - 1;
    if (digits == 0) {
        return false;
    }
    const std::uint64_t before = kLowBytes[static_cast<std::size_t>(first)];
    const std::uint64_t v = (t & before) | ((t >> 8U) & ~before);
    m = eightDigits(v << (8 * (8 - digits)));
    frac = dot - first - 1;
    end = q + dot;
    return true;
}

// Reads the pieces from p up to stop, each ended by a "." (so the digit loop needs no end test),
// and returns where the next piece would start. A piece in the usual form ("-12,5": digits and at
// most one comma, 1 to 15 digits) is read as it goes by, with one correctly rounded division of
// two exact operands; any other by ParseNumberText.
const char* readPieces(const char* p, const char* stop, std::vector<float>& values, std::vector<std::string>* texts,
                       int& notNumbers) {
    while (p < stop) {
        const bool negative = *p == '-';
        const char* q = p + (negative ? 1 : 0);
        const char* end = nullptr;
        std::uint64_t digitsOf = 0;
        int fracOf = 0;
        if (stop - q > 8 && shortPiece(q, end, digitsOf, fracOf)) {
            // Below 10^8: exact as a signed number, whose conversion is one instruction.
            const double v =
                static_cast<double>(static_cast<std::int64_t>(digitsOf)) / kPow10[static_cast<std::size_t>(fracOf)];
            values.push_back(static_cast<float>(withSign(v, negative)));
            if (texts != nullptr) {
                texts->emplace_back(p, static_cast<std::size_t>(end - p));
            }
            p = end + 1;
            continue;
        }
        const char* comma = nullptr;
        std::uint64_t m = 0;
        bool usual = true;
        for (;; ++q) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'};
            if (d < 10U) {
                m = m * 10U + d;
            } else if (*q == '.') {
                break;
            } else if (*q == ',' && comma == nullptr) {
                comma = q;
            } else {
                usual = false;
            }
        }
        const std::string_view piece(p, static_cast<std::size_t>(q - p));
        const std::ptrdiff_t digits = (q - p) - (negative ? 1 : 0) - (comma != nullptr ? 1 : 0);
        if (usual && digits > 0 && digits <= 15) {
            const std::ptrdiff_t frac = comma != nullptr ? q - comma - 1 : 0;
            const double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(frac)];
            values.push_back(static_cast<float>(withSign(v, negative)));
        } else {
            const std::optional<double> v = ParseNumberText(piece);
            notNumbers += v ? 0 : 1;
            values.push_back(static_cast<float>(v.value_or(0.0)));
        }
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
        p = q + 1;
    }
    return p;
}

#ifdef QS_POINT_LIST_WIDE
#define QS_WIDE_TARGET                                                                                                 \
    __attribute__((target("avx512f,avx512bw,avx512dq,avx512cd,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

// Processors with the 512-bit byte permutes and compress (and the bit instructions that go with
// them) read the lists 64 bytes at a time and write the numbers eight at a time.
bool wideLanes() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512cd") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }();
    return supported;
}

#define QS_FOUR_TARGET __attribute__((target("avx2")))

// Processors without that set but with AVX2 write the numbers four at a time.
bool fourLanes() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }();
    return supported;
}

float parsedPiece(const char* s, const char* e, int& notNumbers) {
    const std::optional<double> v = ParseNumberText(std::string_view(s, static_cast<std::size_t>(e - s)));
    notNumbers += v ? 0 : 1;
    return static_cast<float>(v.value_or(0.0));
}

// A piece that the wide reader leaves, mostly one of 9 to 11 characters in the usual form
// ("0,00113344"): read as the character loop reads it, any other by ParseNumberText.
float otherPiece(const char* s, const char* e, int& notNumbers) {
    const bool negative = s < e && *s == '-';
    const char* comma = nullptr;
    std::uint64_t m = 0;
    const char* q = s + (negative ? 1 : 0);
    for (; q < e; ++q) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'};
        if (d < 10U) {
            m = m * 10U + d;
        } else if (*q == ',' && comma == nullptr) {
            comma = q;
        } else {
            break;
        }
    }
    const std::ptrdiff_t digits = (e - s) - (negative ? 1 : 0) - (comma != nullptr ? 1 : 0);
    if (q == e && digits > 0 && digits <= 15) {
        const std::ptrdiff_t frac = comma != nullptr ? e - comma - 1 : 0;
        return static_cast<float>(withSign(static_cast<double>(m) / kPow10[static_cast<std::size_t>(frac)], negative));
    }
    return parsedPiece(s, e, notNumbers);
}

struct WideConstants {
    alignas(64) std::array<std::uint8_t, 64> iota;     // 0..63
    alignas(64) std::array<std::uint8_t, 64> offset;   // the byte within its lane, minus 8
    alignas(64) std::array<std::uint8_t, 64> pickLane; // the first byte of the lane's word
    alignas(64) std::array<double, 8> inverseLow;      // 10^-k for k < 8
    alignas(64) std::array<double, 8> inverseHigh;     // index 8: no comma
    // Per character below 64 (the others are read as the 63rd): digit 1, comma 16, other 128; the
    // digit's value, 0 for any other.
    alignas(64) std::array<std::uint8_t, 64> kind;
    alignas(64) std::array<std::uint8_t, 64> digitValue;
    // For the wide writer: the decades a value is decided against, 10^-6 to 10^9 (the literals
    // below 1, as the number texts use them), and the exact powers 10^0 to 10^15.
    alignas(64) std::array<double, 16> decade;
    alignas(64) std::array<double, 16> power;
};

constexpr WideConstants makeWideConstants() {
    WideConstants c{};
    for (int i = 0; i < 64; ++i) {
        const auto u = static_cast<std::size_t>(i);
        c.iota[u] = static_cast<std::uint8_t>(i);
        c.offset[u] = static_cast<std::uint8_t>(i % 8 - 8);
        c.pickLane[u] = static_cast<std::uint8_t>(4 * (i / 8));
    }
    c.inverseLow = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    c.inverseHigh = {1e0, 1e0, 1e0, 1e0, 1e0, 1e0, 1e0, 1e0};
    for (int i = 0; i < 64; ++i) {
        const bool digit = i >= '0' && i <= '9';
        c.kind[static_cast<std::size_t>(i)] = digit ? 1 : (i == ',' ? 16 : 128);
        c.digitValue[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digit ? i - '0' : 0);
    }
    c.decade = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    c.power = kPow10;
    return c;
}

constexpr WideConstants kWide = makeWideConstants();

// Blocks of 64 bytes scanned for separators per call of the wide reader.
constexpr std::size_t kChunkBlocks = 16;
// Room for the pieces the wide reader leaves in one call (at most one per separator scanned and
// pending), and beyond it for the 8 a round stores whatever their number.
constexpr std::size_t kLeftRoom = 2 * kChunkBlocks * 64 + 16;

// Where the wide reader is in a list, between two calls. Positions are offsets from the first
// piece's first byte.
struct WideState {
    const char* scan = nullptr; // the next block to scan
    std::size_t count = 0;      // pieces read
    std::size_t pending = 0;    // separators scanned whose pieces are not read yet: at ends[1..pending]
    std::int32_t last = -1;     // the last separator scanned (-1: the skipped character)
    bool blanks = false;
    // ends[0]: the separator before the first pending piece; room for the pending ones, a chunk's,
    // the 48 a block stores beyond its own and 8 ends past the last.
    alignas(64) std::array<std::int32_t, 16 + kChunkBlocks * 64 + 64> ends;
};

// Reads a list 64 bytes at a time, from state.scan on, into out (room for room pieces). A
// chunk of blocks is first scanned for separators ('.' and blank at once), their positions
// packed by a compress into state.ends; then, eight pieces at a time whatever blocks they lie in,
// the 8 bytes that end each piece are gathered from the 128 bytes that start 8 before the first
// piece (a piece of at most 8 characters lies right-aligned in its lane, one of 9 but for its
// first character), and the lanes are read as the word reader reads one word: digits to
// values, sign and comma out, what lies before the piece as leading zeros. The quotient is one
// multiplication by the correctly rounded reciprocal rather than a division: for every piece
// this reader takes (below 10^8, at most 7 fraction digits) the product rounds to the same float
// as the correctly rounded quotient, which was checked for all of them. A lane whose piece is
// longer or not in the usual form is listed in left (its index in the high half, where it ends
// from first in the low half); answers how many were. Calls nothing, so that its constants stay
// in registers.
QS_WIDE_TARGET __attribute__((noinline)) std::size_t readWide(WideState& state, const char* first, const char* end,
                                                              float* out, std::size_t room, std::uint64_t* left) {
    const auto length = static_cast<std::int32_t>(end - first);
    std::int32_t* const ends = state.ends.data();
    const __m512i dot = _mm512_set1_epi8('.');
    const __m512i blank = _mm512_set1_epi8(' ');
    const __m512i iota = _mm512_load_si512(kWide.iota.data());
    const __m512i step = _mm512_set1_epi32(64);
    const __m512i comma = _mm512_set1_epi8(',');
    const __m512i minus = _mm512_set1_epi8('-');
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i offset = _mm512_load_si512(kWide.offset.data());
    const __m512i pickLane = _mm512_load_si512(kWide.pickLane.data());
    const __m512i tens = _mm512_set1_epi16(0x010A);         // bytes 10, 1
    const __m512i hundreds = _mm512_set1_epi32(0x00010064); // words 100, 1
    const __m512i tenThousand = _mm512_set1_epi64(10000);
    const __m512i signBit = _mm512_set1_epi64(std::bit_cast<long long>(std::uint64_t{1} << 63U));
    const __m512d inverseLow = _mm512_load_pd(kWide.inverseLow.data());
    const __m512d inverseHigh = _mm512_load_pd(kWide.inverseHigh.data());
    const __m512i laneIndex =
        _mm512_set_epi64(7LL << 32, 6LL << 32, 5LL << 32, 4LL << 32, 3LL << 32, 2LL << 32, 1LL << 32, 0);
    const __m256i reach = _mm256_set1_epi32(127);
    const __m512i byteMask = _mm512_set1_epi64(0xFF);
    const __m512i kind = _mm512_load_si512(kWide.kind.data());
    const __m512i digitValue = _mm512_load_si512(kWide.digitValue.data());
    const __m512i lastKind = _mm512_set1_epi8(63);

    std::size_t done = state.count;
    std::size_t n = 1 + state.pending; // the next free slot of ends
    const char* scan = state.scan;
    std::uint64_t blanks = 0;
    std::size_t leftCount = 0;
    for (;;) {
        __m512i at = _mm512_set1_epi32(static_cast<int>(scan - first));
        const char* const chunkEnd =
            static_cast<std::size_t>(end - scan) > kChunkBlocks * 64 ? scan + kChunkBlocks * 64 : end;
        const char* const lastBlock = end - 64; // a block from here on is the list's last
        for (; scan < chunkEnd && done + n + 72 <= room; scan += 64) {
            const __m512i block =
                scan <= lastBlock ? _mm512_loadu_si512(scan)
                                  : _mm512_maskz_loadu_epi8(_bzhi_u64(~0ULL, static_cast<unsigned>(end - scan)), scan);
            const __mmask64 blanksHere = _mm512_cmpeq_epi8_mask(block, blank);
            blanks |= blanksHere;
            const __mmask64 separators = _mm512_cmpeq_epi8_mask(block, dot) | blanksHere;
            const __m512i packed = _mm512_maskz_compress_epi8(separators, iota);
            _mm512_storeu_si512(ends + n, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(packed)), at));
            const auto k = static_cast<std::size_t>(_mm_popcnt_u64(separators));
            if (k > 16) [[unlikely]] {
                _mm512_storeu_si512(ends + n + 16,
                                    _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 1)), at));
                _mm512_storeu_si512(ends + n + 32,
                                    _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 2)), at));
                _mm512_storeu_si512(ends + n + 48,
                                    _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 3)), at));
            }
            n += k;
            at = _mm512_add_epi32(at, step);
        }
        const bool finished = scan >= end;
        if (finished) {
            // Past the last: ends no lane reaches, so that the last round takes only what is there.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(ends + n), _mm256_set1_epi32(0x7FFFFF00));
        }
        std::size_t i = 1; // the first piece of the round
        // Before the end, only rounds whose eight ends are all scanned.
        const std::size_t stop = finished ? n : (n >= 8 ? n - 7 : 0);
        while (i < stop) {
            const std::int32_t base = ends[i - 1] - 8; // the window's first byte
            __m512i low;
            __m512i high;
            if (base >= 0 && base <= length - 128) {
                low = _mm512_loadu_si512(first + base);
                high = _mm512_loadu_si512(first + base + 64);
            } else {
                // At the ends of the list: zeros beyond it. The bytes that lie in the list are
                // loaded from it into their places (an expanding load reads only those), so that
                // no address outside the list is formed.
                // The bytes of each half that lie in the list (scalar tests: a clamp here was made
                // vector code that delayed every round's window).
                const std::int32_t inList = length - base;                          // at least the window's first piece
                const unsigned skip = base < 0 ? static_cast<unsigned>(-base) : 0U; // at most 9
                const std::uint64_t lowBytes =
                    (inList >= 64 ? ~0ULL : _bzhi_u64(~0ULL, static_cast<unsigned>(inList))) & (~0ULL << skip);
                const std::uint64_t highBytes =
                    inList >= 128 ? ~0ULL
                                  : (inList <= 64 ? 0ULL : _bzhi_u64(~0ULL, static_cast<unsigned>(inList - 64)));
                low = _mm512_maskz_expandloadu_epi8(lowBytes, first + (base < 0 ? 0 : base));
                high = _mm512_maskz_expandloadu_epi8(highBytes, first + std::min(base + 64, length));
            }
            const __m256i where = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends + i));
            const __m256i origin = _mm256_set1_epi32(base);
            const __m256i endsHere = _mm256_sub_epi32(where, origin);
            const __m256i startsHere =
                _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends + i - 1)), origin);
            // A piece that ends beyond the window waits for the next round, but the first is taken.
            // That is rare (pieces of 15 characters on average): the next round does not wait for
            // this one's ends to be compared, only for the branch to be confirmed.
            const __mmask8 inWindow = _mm256_cmple_epu32_mask(endsHere, reach);
            std::size_t taken = 8;
            auto lanes = static_cast<__mmask8>(0xFF);
            if (inWindow != 0xFF) [[unlikely]] {
                taken = static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(inWindow) | 1U));
                lanes = static_cast<__mmask8>(_bzhi_u32(0xFFU, static_cast<unsigned>(taken)));
            }
            // The separator of the lane's piece, and the one before it.
            const __m512i e = _mm512_permutexvar_epi8(pickLane, _mm512_castsi256_si512(endsHere));
            const __m512i s = _mm512_permutexvar_epi8(pickLane, _mm512_castsi256_si512(startsHere));
            const __m512i x = _mm512_add_epi8(e, offset); // where each byte of the lane comes from
            const __m512i w = _mm512_permutex2var_epi8(low, x, high);
            // The piece's first character in every byte of its lane: a sign sets the value's sign
            // bit (as the word reader does: "-0" reads as -0) and is no part of the body.
            const __m512i s1 = _mm512_add_epi8(s, one);
            const __m512i firstChar = _mm512_permutex2var_epi8(low, s1, high);
            const __mmask8 negative = _mm512_cmpeq_epi64_mask(firstChar, minus);
            const __mmask64 body = _mm512_cmpgt_epu8_mask(x, _mm512_mask_mov_epi64(s, negative, s1));
            const __mmask64 commas = _mm512_mask_cmpeq_epi8_mask(body, w, comma);
            const __m512i commaBytes = _mm512_movm_epi8(commas);
            // Bits from the lane's top down to its (last) comma: 64 without comma.
            const __m512i aboveComma = _mm512_lzcnt_epi64(commaBytes);
            const __mmask8 commaLanes = _mm512_test_epi64_mask(commaBytes, commaBytes);
            // Each character of the piece but its sign weighed (digit 1, comma 16, any other 128)
            // and the weights summed per lane: a lane in the usual form sums to 1-8 digits and at
            // most one comma, i.e. below 32 and not a multiple of 16.
            const __m512i c = _mm512_min_epu8(w, lastKind);
            const __m512i kinds = _mm512_maskz_permutexvar_epi8(body, c, kind);
            const __m512i weight = _mm512_sad_epu8(kinds, _mm512_setzero_si512());
            const auto formed = static_cast<__mmask8>(_mm512_cmplt_epu64_mask(weight, _mm512_set1_epi64(32)) &
                                                      _mm512_test_epi64_mask(weight, _mm512_set1_epi64(15)));
            // The same lane one byte earlier: the digits that move up over the comma, and the
            // first character of a piece of 9, read when it is a digit before a comma in the lane
            // ("0,1133446") or a sign ("-0,113344").
            const __m512i x1 = _mm512_sub_epi8(x, one);
            const __m512i w1 = _mm512_permutex2var_epi8(low, x1, high);
            const __m256i size = _mm256_sub_epi32(endsHere, startsHere); // 1 more than the piece's
            const __mmask8 nineChars = _mm256_cmpeq_epi32_mask(size, _mm256_set1_epi32(10));
            const __mmask8 digitFirst = _mm512_cmple_epu64_mask(
                _mm512_sub_epi64(_mm512_and_si512(firstChar, byteMask), _mm512_set1_epi64('0')), _mm512_set1_epi64(9));
            const auto nineRead = static_cast<__mmask8>(nineChars & ((commaLanes & digitFirst) | negative));
            const auto longPieces =
                static_cast<__mmask8>(_mm256_cmpgt_epi32_mask(size, _mm256_set1_epi32(10)) | (nineChars & ~nineRead));
            const auto usual = static_cast<__mmask8>(inWindow & ~longPieces & formed);
            // Digit values with everything else 0; the bytes up to the comma take the byte below.
            // (A shift of each lane: nothing spills into the next, and a lane without comma keeps none.)
            const __m512i v0 = _mm512_maskz_permutexvar_epi8(body, c, digitValue);
            const __m512i v1 =
                _mm512_maskz_permutexvar_epi8(_mm512_cmpgt_epu8_mask(x1, s), _mm512_min_epu8(w1, lastKind), digitValue);
            const __m512i upTo = _mm512_srlv_epi64(_mm512_set1_epi64(-1), aboveComma);
            const __m512i v = _mm512_ternarylogic_epi64(upTo, v1, v0, 0xCA);
            const __m512i quads = _mm512_madd_epi16(_mm512_maddubs_epi16(v, tens), hundreds);
            const __m512i m = _mm512_add_epi64(_mm512_mul_epu32(quads, tenThousand), _mm512_srli_epi64(quads, 32));
            const __m512i frac = _mm512_srli_epi64(aboveComma, 3); // 8 without comma
            const __m512d dm = _mm512_cvtepi64_pd(m);
            const __m512i q =
                _mm512_castpd_si512(_mm512_mul_pd(dm, _mm512_permutex2var_pd(inverseLow, frac, inverseHigh)));
            const __m512i value = _mm512_mask_or_epi64(q, negative, q, signBit);
            const std::size_t index = done + i - 1;
            _mm256_storeu_ps(out + index, _mm512_cvtpd_ps(_mm512_castsi512_pd(value)));
            // The lanes left (few: a branch that mostly falls through) are listed packed to the front: the piece's
            // index in the high half, where it ends (from first) in the low half.
            const auto bad = static_cast<__mmask8>(lanes & ~usual);
            if (bad != 0) [[unlikely]] {
                const std::uint64_t indexHigh = std::uint64_t{index} << 32U;
                const __m512i listed = _mm512_add_epi64(_mm512_set1_epi64(std::bit_cast<long long>(indexHigh)),
                                                        _mm512_add_epi64(laneIndex, _mm512_cvtepu32_epi64(where)));
                _mm512_storeu_si512(left + leftCount, _mm512_maskz_compress_epi64(bad, listed));
                leftCount += static_cast<std::size_t>(_mm_popcnt_u32(bad));
            }
            i += taken;
        }
        // The separator before the first piece not read and those after it go to the front.
        const __m512i kept = _mm512_loadu_si512(ends + i - 1);
        _mm512_store_si512(ends, kept);
        done += i - 1;
        n -= i - 1;
        // Another chunk unless the list is read or out or left could run short of room.
        if (finished || done + n + 72 > room || leftCount + kChunkBlocks * 64 + 16 > kLeftRoom) {
            break;
        }
    }
    state.scan = scan;
    state.blanks |= blanks != 0;
    state.count = done;
    state.pending = n - 1;
    state.last = ends[n - 1];
    return leftCount;
}

// The pieces of eight values (".", the number text) written at to at once, the same texts as
// WriteNumberText gives, for values of 10^-6 up to 10^7 (and 0 or a value that is not finite,
// written "0"); answers nullptr, having written nothing that counts, when one lies outside.
// Each lane builds its piece in 16 bytes: the decade from the binary exponent and one
// comparison, the 7 digits of the scaled value by multiplications in 32-, then 16-bit lanes,
// the comma placed or "0," and zeros put before them by shifts; a compress packs the pieces.
// Up to 64 bytes beyond the end are overwritten.
QS_WIDE_TARGET __attribute__((noinline)) char* writeWide(char* to, const float* values) {
    const __m512i one = _mm512_set1_epi64(1);
    const __m512d v = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(values)); // maskz: GCC 12 warns on the plain form
    const __m512d a = _mm512_abs_pd(v);
    const __mmask8 simple = _mm512_cmp_pd_mask(a, _mm512_set1_pd(1e-6), _CMP_GE_OQ) &
                            _mm512_cmp_pd_mask(a, _mm512_set1_pd(1e7), _CMP_LT_OQ);
    const __mmask8 zero = _mm512_cmp_pd_mask(a, _mm512_setzero_pd(), _CMP_NGT_UQ) |
                          _mm512_cmp_pd_mask(a, _mm512_set1_pd(std::numeric_limits<double>::infinity()), _CMP_EQ_OQ);
    if (static_cast<__mmask8>(simple | zero) != 0xFF) {
        return nullptr;
    }
    // floor(binary exponent x log10 2); the decade is that one (from -7) or the next (up to 6).
    const __m512i binary = _mm512_sub_epi64(_mm512_srli_epi64(_mm512_castpd_si512(a), 52), _mm512_set1_epi64(1023));
    const __m512i guess =
        _mm512_maskz_mov_epi64(simple, _mm512_srai_epi64(_mm512_mul_epi32(binary, _mm512_set1_epi64(78913)), 18));
    const __m512d next =
        _mm512_permutex2var_pd(_mm512_load_pd(kWide.decade.data()), _mm512_add_epi64(guess, _mm512_set1_epi64(7)),
                               _mm512_load_pd(kWide.decade.data() + 8));
    __m512i e = _mm512_mask_add_epi64(guess, _mm512_cmp_pd_mask(a, next, _CMP_GE_OQ), guess, one);
    // Seven digits: a x 10^(6 - e) rounded as the scalar writer rounds it (adding and removing
    // 2^52), once more after a tenth when it reached 10^7.
    const __m512d two52 = _mm512_set1_pd(4503599627370496.0);
    const __m512d scale =
        _mm512_permutex2var_pd(_mm512_load_pd(kWide.power.data()), _mm512_sub_epi64(_mm512_set1_epi64(6), e),
                               _mm512_load_pd(kWide.power.data() + 8));
    __m512d r = _mm512_sub_pd(_mm512_add_pd(_mm512_mul_pd(a, scale), two52), two52);
    const __mmask8 over = _mm512_cmp_pd_mask(r, _mm512_set1_pd(1e7), _CMP_GE_OQ) & simple;
    if (over != 0) {
        const __m512d tenth = _mm512_div_pd(r, _mm512_set1_pd(10.0));
        r = _mm512_mask_sub_pd(r, over, _mm512_add_pd(tenth, two52), two52);
        e = _mm512_mask_add_epi64(e, over, e, one);
        if (_mm512_mask_cmpgt_epi64_mask(over, e, _mm512_set1_epi64(6)) != 0) {
            return nullptr;
        }
    }
    const __m512i m = _mm512_cvttpd_epi64(r);
    const __m512i high = _mm512_srli_epi64(_mm512_mul_epu32(m, _mm512_set1_epi64(3518437209)), 45); // m / 10^4
    const __m512i halves = _mm512_or_si512(
        high, _mm512_slli_epi64(_mm512_sub_epi64(m, _mm512_mul_epu32(high, _mm512_set1_epi64(10000))), 32));
    const __m512i hundreds = _mm512_srli_epi32(_mm512_mullo_epi32(halves, _mm512_set1_epi32(10486)), 20);
    const __m512i pairs = _mm512_or_si512(
        hundreds,
        _mm512_slli_epi32(_mm512_sub_epi32(halves, _mm512_mullo_epi32(hundreds, _mm512_set1_epi32(100))), 16));
    const __m512i tens = _mm512_srli_epi16(_mm512_mullo_epi16(pairs, _mm512_set1_epi16(103)), 10);
    // The seven digits from the first byte, the eighth byte empty.
    const __m512i digits = _mm512_srli_epi64(
        _mm512_or_si512(tens,
                        _mm512_slli_epi16(_mm512_sub_epi16(pairs, _mm512_mullo_epi16(tens, _mm512_set1_epi16(10))), 8)),
        8);
    const __m512i trailing = _mm512_sub_epi64(_mm512_srli_epi64(_mm512_lzcnt_epi64(digits), 3), one);
    const __m512i chars = _mm512_or_si512(digits, _mm512_set1_epi64(0x0030303030303030));
    // From 1 up: e + 1 digits, the comma, what is left of the fraction once its zeros go.
    const __m512i whole = _mm512_add_epi64(e, one);
    const __m512i wholeBits = _mm512_slli_epi64(whole, 3);
    const __m512i below = _mm512_sub_epi64(_mm512_sllv_epi64(one, wholeBits), one);
    const __m512i text = _mm512_or_si512(
        _mm512_or_si512(_mm512_and_si512(chars, below), _mm512_sllv_epi64(_mm512_set1_epi64(','), wholeBits)),
        _mm512_slli_epi64(_mm512_andnot_si512(below, chars), 8));
    const __m512i kept =
        _mm512_sub_epi64(_mm512_set1_epi64(7), _mm512_min_epi64(trailing, _mm512_sub_epi64(_mm512_set1_epi64(6), e)));
    __m512i length = _mm512_mask_add_epi64(kept, _mm512_cmpgt_epi64_mask(kept, whole), kept, one);
    // Below 1: "0,", -e - 1 zeros, the digits but their trailing zeros (into a second word).
    const __mmask8 small = _mm512_cmplt_epi64_mask(e, _mm512_setzero_si512());
    const __m512i at = _mm512_sub_epi64(one, e);
    const __m512i atBits = _mm512_slli_epi64(at, 3);
    const __m512i smallLow = _mm512_or_si512(
        _mm512_and_si512(_mm512_set1_epi64(0x3030303030302C30), _mm512_sub_epi64(_mm512_sllv_epi64(one, atBits), one)),
        _mm512_sllv_epi64(chars, atBits));
    const __m512i smallHigh = _mm512_srlv_epi64(chars, _mm512_sub_epi64(_mm512_set1_epi64(64), atBits));
    __m512i low = _mm512_mask_mov_epi64(text, small, smallLow);
    __m512i upper = _mm512_maskz_mov_epi64(small, smallHigh);
    length = _mm512_mask_sub_epi64(length, small, _mm512_add_epi64(at, _mm512_set1_epi64(7)), trailing);
    // "." and the sign before the text; a zero is ".0".
    const __mmask8 negative = _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_LT_OQ) & simple;
    const __m512i before = _mm512_mask_mov_epi64(_mm512_set1_epi64(8), negative, _mm512_set1_epi64(16));
    const __m512i lead = _mm512_mask_mov_epi64(_mm512_set1_epi64('.'), negative, _mm512_set1_epi64('.' | ('-' << 8)));
    upper = _mm512_or_si512(_mm512_sllv_epi64(upper, before),
                            _mm512_srlv_epi64(low, _mm512_sub_epi64(_mm512_set1_epi64(64), before)));
    low = _mm512_or_si512(lead, _mm512_sllv_epi64(low, before));
    length = _mm512_add_epi64(length, _mm512_srli_epi64(before, 3));
    low = _mm512_mask_mov_epi64(low, zero, _mm512_set1_epi64('.' | ('0' << 8)));
    upper = _mm512_maskz_mov_epi64(static_cast<__mmask8>(~zero), upper);
    length = _mm512_mask_mov_epi64(length, zero, _mm512_set1_epi64(2));
    // Lanes 0-3 and 4-7, 16 bytes each, packed to their lengths.
    const __m512i first = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11), upper);
    const __m512i second = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15), upper);
    const __m128i masks =
        _mm_sub_epi16(_mm_sllv_epi16(_mm_set1_epi16(1), _mm512_cvtepi64_epi16(length)), _mm_set1_epi16(1));
    const auto firstMask = static_cast<std::uint64_t>(_mm_cvtsi128_si64(masks));
    const auto secondMask = static_cast<std::uint64_t>(_mm_extract_epi64(masks, 1));
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(firstMask, first));
    to += std::popcount(firstMask);
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(secondMask, second));
    return to + std::popcount(secondMask);
}

// The doubles of table at the lanes' indices (0 to 3): a permute of the 32-bit halves, as AVX2
// permutes no doubles by a variable index; far quicker than a gather.
QS_FOUR_TARGET inline __m256d pickOfFour(__m256d table, __m256i index) {
    const __m256i twice = _mm256_slli_epi64(index, 1);
    const __m256i halves =
        _mm256_or_si256(twice, _mm256_slli_epi64(_mm256_add_epi64(twice, _mm256_set1_epi64x(1)), 32));
    return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(table), halves));
}

// The same from 16 doubles (index 0 to 15): one pick in each quarter, then blends on the
// index's bits 2 and 3.
QS_FOUR_TARGET inline __m256d pickOfSixteen(const double* table, __m256i index) {
    const __m256i low = _mm256_and_si256(index, _mm256_set1_epi64x(3));
    const __m256d bit2 = _mm256_castsi256_pd(_mm256_slli_epi64(index, 61));
    const __m256d bit3 = _mm256_castsi256_pd(_mm256_slli_epi64(index, 60));
    const __m256d first =
        _mm256_blendv_pd(pickOfFour(_mm256_load_pd(table), low), pickOfFour(_mm256_load_pd(table + 4), low), bit2);
    const __m256d second =
        _mm256_blendv_pd(pickOfFour(_mm256_load_pd(table + 8), low), pickOfFour(_mm256_load_pd(table + 12), low), bit2);
    return _mm256_blendv_pd(first, second, bit3);
}

struct FourPieces {
    __m256i low;    // each lane's piece, its first 8 bytes
    __m256i upper;  // and the 8 after
    __m256i length; // and its length
};

// writeWide's work for four values with AVX2, the pieces left in out; false when one lies outside.
QS_FOUR_TARGET __attribute__((always_inline)) inline bool fourPieces(const float* values, FourPieces& out) {
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(values));
    const __m256d a = _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
    const __m256d simple = _mm256_and_pd(_mm256_cmp_pd(a, _mm256_set1_pd(1e-6), _CMP_GE_OQ),
                                         _mm256_cmp_pd(a, _mm256_set1_pd(1e7), _CMP_LT_OQ));
    const __m256d zero =
        _mm256_or_pd(_mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_NGT_UQ),
                     _mm256_cmp_pd(a, _mm256_set1_pd(std::numeric_limits<double>::infinity()), _CMP_EQ_OQ));
    const int zeroLanes = _mm256_movemask_pd(zero);
    if ((_mm256_movemask_pd(simple) | zeroLanes) != 0xF) {
        return false;
    }
    // The guess with a logical shift: 2^27 added to the product keeps it positive, 512 taken
    // back after.
    const __m256i binary = _mm256_sub_epi64(_mm256_srli_epi64(_mm256_castpd_si256(a), 52), _mm256_set1_epi64x(1023));
    const __m256i guess = _mm256_and_si256(
        _mm256_castpd_si256(simple),
        _mm256_sub_epi64(_mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(binary, _mm256_set1_epi64x(78913)),
                                                            _mm256_set1_epi64x(std::int64_t{1} << 27)),
                                           18),
                         _mm256_set1_epi64x(512)));
    const __m256d next = pickOfSixteen(kWide.decade.data(), _mm256_add_epi64(guess, _mm256_set1_epi64x(7)));
    __m256i e = _mm256_sub_epi64(guess, _mm256_castpd_si256(_mm256_cmp_pd(a, next, _CMP_GE_OQ)));
    const __m256d two52 = _mm256_set1_pd(4503599627370496.0);
    // 10^(6 - e) as 10^(k mod 4) x 10^(4 (k div 4)), both exact and so their product.
    const __m256i k = _mm256_sub_epi64(_mm256_set1_epi64x(6), e);
    const __m256d scale =
        _mm256_mul_pd(pickOfFour(_mm256_setr_pd(1e0, 1e1, 1e2, 1e3), _mm256_and_si256(k, _mm256_set1_epi64x(3))),
                      pickOfFour(_mm256_setr_pd(1e0, 1e4, 1e8, 1e12), _mm256_srli_epi64(k, 2)));
    __m256d r = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(a, scale), two52), two52);
    const __m256d over = _mm256_and_pd(_mm256_cmp_pd(r, _mm256_set1_pd(1e7), _CMP_GE_OQ), simple);
    if (_mm256_movemask_pd(over) != 0) {
        const __m256d tenth = _mm256_sub_pd(_mm256_add_pd(_mm256_div_pd(r, _mm256_set1_pd(10.0)), two52), two52);
        r = _mm256_blendv_pd(r, tenth, over);
        e = _mm256_sub_epi64(e, _mm256_castpd_si256(over));
        if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(e, _mm256_set1_epi64x(6)))) != 0) {
            return false;
        }
    }
    // r is an integer below 2^52: its bits after adding 2^52 hold it.
    const __m256i m = _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(r, two52)), _mm256_castpd_si256(two52));
    const __m256i high = _mm256_srli_epi64(_mm256_mul_epu32(m, _mm256_set1_epi64x(3518437209)), 45);
    const __m256i halves = _mm256_or_si256(
        high, _mm256_slli_epi64(_mm256_sub_epi64(m, _mm256_mul_epu32(high, _mm256_set1_epi64x(10000))), 32));
    const __m256i hundreds = _mm256_srli_epi32(_mm256_mullo_epi32(halves, _mm256_set1_epi32(10486)), 20);
    const __m256i pairs = _mm256_or_si256(
        hundreds,
        _mm256_slli_epi32(_mm256_sub_epi32(halves, _mm256_mullo_epi32(hundreds, _mm256_set1_epi32(100))), 16));
    const __m256i tens = _mm256_srli_epi16(_mm256_mullo_epi16(pairs, _mm256_set1_epi16(103)), 10);
    const __m256i digits = _mm256_srli_epi64(
        _mm256_or_si256(tens,
                        _mm256_slli_epi16(_mm256_sub_epi16(pairs, _mm256_mullo_epi16(tens, _mm256_set1_epi16(10))), 8)),
        8);
    // The digits' trailing zeros from the highest nonzero digit: its flag bit read off as the
    // exponent of the flags taken as a double (exact below 2^52: they are OR-ed into 2^52's).
    const __m256i nonzero =
        _mm256_andnot_si256(_mm256_cmpeq_epi8(digits, _mm256_setzero_si256()), _mm256_set1_epi64x(0x0101010101010101));
    const __m256d flags =
        _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(nonzero, _mm256_castpd_si256(two52))), two52);
    const __m256i top = _mm256_srli_epi64(
        _mm256_sub_epi64(_mm256_srli_epi64(_mm256_castpd_si256(flags), 52), _mm256_set1_epi64x(1023)), 3);
    const __m256i trailing = _mm256_sub_epi64(_mm256_set1_epi64x(6), top);
    const __m256i chars = _mm256_or_si256(digits, _mm256_set1_epi64x(0x0030303030303030));
    const __m256i wholeBits = _mm256_slli_epi64(_mm256_add_epi64(e, one), 3);
    const __m256i below = _mm256_sub_epi64(_mm256_sllv_epi64(one, wholeBits), one);
    const __m256i text = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(chars, below), _mm256_sllv_epi64(_mm256_set1_epi64x(','), wholeBits)),
        _mm256_slli_epi64(_mm256_andnot_si256(below, chars), 8));
    // Small nonnegative values: the 32-bit minimum serves for the 64-bit lanes.
    const __m256i kept =
        _mm256_sub_epi64(_mm256_set1_epi64x(7), _mm256_min_epi32(trailing, _mm256_sub_epi64(_mm256_set1_epi64x(6), e)));
    __m256i length = _mm256_sub_epi64(kept, _mm256_cmpgt_epi64(kept, _mm256_add_epi64(e, one)));
    const __m256i small = _mm256_cmpgt_epi64(_mm256_setzero_si256(), e);
    const __m256i atBits = _mm256_slli_epi64(_mm256_sub_epi64(one, e), 3);
    const __m256i smallLow = _mm256_or_si256(
        _mm256_and_si256(_mm256_set1_epi64x(0x3030303030302C30), _mm256_sub_epi64(_mm256_sllv_epi64(one, atBits), one)),
        _mm256_sllv_epi64(chars, atBits));
    const __m256i smallHigh = _mm256_srlv_epi64(chars, _mm256_sub_epi64(_mm256_set1_epi64x(64), atBits));
    __m256i low = _mm256_blendv_epi8(text, smallLow, small);
    __m256i upper = _mm256_and_si256(small, smallHigh);
    length = _mm256_blendv_epi8(length, _mm256_sub_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(8), e), trailing), small);
    const __m256d negative = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LT_OQ), simple);
    const __m256i minus = _mm256_castpd_si256(negative);
    const __m256i before = _mm256_add_epi64(_mm256_set1_epi64x(8), _mm256_and_si256(minus, _mm256_set1_epi64x(8)));
    upper = _mm256_or_si256(_mm256_sllv_epi64(upper, before),
                            _mm256_srlv_epi64(low, _mm256_sub_epi64(_mm256_set1_epi64x(64), before)));
    low =
        _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi64x('.'), _mm256_and_si256(minus, _mm256_set1_epi64x('-' << 8))),
                        _mm256_sllv_epi64(low, before));
    const __m256i zeroMask = _mm256_castpd_si256(zero);
    low = _mm256_blendv_epi8(low, _mm256_set1_epi64x('.' | ('0' << 8)), zeroMask);
    upper = _mm256_andnot_si256(zeroMask, upper);
    length = _mm256_add_epi64(length, _mm256_srli_epi64(before, 3));
    length = _mm256_blendv_epi8(length, _mm256_set1_epi64x(2), zeroMask);
    out = {low, upper, length};
    return true;
}

// Each piece stored whole (16 bytes), the end moved by its length; the lengths are taken out by
// extracts, as a load from a stored vector would wait for the store.
QS_FOUR_TARGET __attribute__((always_inline)) inline char* placeFour(char* to, const FourPieces& pieces) {
    const __m128i lengthsLow = _mm256_castsi256_si128(pieces.length);
    const __m128i lengthsHigh = _mm256_extracti128_si256(pieces.length, 1);
    const __m256i even = _mm256_unpacklo_epi64(pieces.low, pieces.upper); // lanes 0 and 2
    const __m256i odd = _mm256_unpackhi_epi64(pieces.low, pieces.upper);  // lanes 1 and 3
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(even));
    to += _mm_cvtsi128_si64(lengthsLow);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(odd));
    to += _mm_extract_epi64(lengthsLow, 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_extracti128_si256(even, 1));
    to += _mm_cvtsi128_si64(lengthsHigh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_extracti128_si256(odd, 1));
    return to + _mm_extract_epi64(lengthsHigh, 1);
}

// The pieces of eight values four at a time: two halves side by side, so that the processor
// works on both at once.
QS_FOUR_TARGET __attribute__((noinline)) char* writeFour(char* to, const float* values) {
    FourPieces first; // written before it is read
    FourPieces second;
    if (!fourPieces(values, first) || !fourPieces(values + 4, second)) {
        return nullptr;
    }
    return placeFour(placeFour(to, first), second);
}
#endif

} // namespace

PointList ReadPointList(std::string_view s, std::vector<float>& values, std::vector<std::string>* texts) {
    PointList list;
    values.clear();
    if (s.empty()) {
        return list;
    }
#ifdef QS_POINT_LIST_WIDE
    if (texts == nullptr && s.size() < (std::size_t{1} << 31U) && wideLanes()) {
        std::size_t start = 0;
        DecodeUtf8(s, start); // the first character is skipped
        const char* const first = s.data() + start;
        const char* const end = s.data() + s.size();
        WideState state; // its ends are written before they are read
        state.scan = first;
        state.ends[0] = -1;
        std::array<std::uint64_t, kLeftRoom + 8> left; // written before it is read
        values.resize(s.size() / 8 + 80);
        for (;;) {
            const std::size_t n = readWide(state, first, end, values.data(), values.size(), left.data());
            for (std::size_t i = 0; i < n; ++i) {
                // The piece starts after the separator before it, or at the first piece.
                const char* e = first + (left[i] & 0xFFFFFFFFU);
                const char* p = e;
                while (p > first && p[-1] != '.' && p[-1] != ' ') {
                    --p;
                }
                values[left[i] >> 32U] = otherPiece(p, e, list.notNumbers);
            }
            if (state.scan >= end && state.pending == 0) {
                break;
            }
            if (state.count + state.pending + 64 + 80 > values.size()) {
                values.resize(values.size() * 2);
            }
        }
        values.resize(state.count);
        if (state.last + 1 < end - first) {
            values.push_back(otherPiece(first + state.last + 1, end, list.notNumbers));
        }
        list.usualForm = s.front() == '.' && s.back() != '.' && !state.blanks;
        list.pieces = static_cast<int>(values.size());
        return list;
    }
#endif
    const bool blanks = s.find(' ') != std::string_view::npos;
    list.usualForm = s.front() == '.' && s.back() != '.' && !blanks;
    std::size_t start = 0;
    DecodeUtf8(s, start); // the first character is skipped
    values.reserve(s.size() / 4 + 1);
    const auto store = [&](std::string_view piece, std::optional<double> v) {
        list.notNumbers += v ? 0 : 1;
        values.push_back(static_cast<float>(v.value_or(0.0)));
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
    };
    if (blanks) {
        for (std::size_t i = start; i < s.size(); ++i) {
            if (s[i] == '.' || s[i] == ' ') {
                const std::string_view piece = s.substr(start, i - start);
                store(piece, ParseNumberText(piece));
                start = i + 1;
            }
        }
        if (start < s.size()) {
            const std::string_view piece = s.substr(start);
            store(piece, ParseNumberText(piece));
        }
        list.pieces = static_cast<int>(values.size());
        return list;
    }
    // Split and read in one pass. Every piece before the last "." ends on a "."; the last piece
    // is given one in a copy, so that all pieces go through the same digit loop.
    const char* const end = s.data() + s.size();
    const std::size_t lastDot = s.rfind('.');
    const char* p = s.data() + start;
    if (lastDot != std::string_view::npos && lastDot >= start) {
        p = readPieces(p, s.data() + lastDot + 1, values, texts, list.notNumbers);
    }
    if (p < end) {
        const std::string last = std::string(p, end) + '.';
        readPieces(last.data(), last.data() + last.size(), values, texts, list.notNumbers);
    }
    list.pieces = static_cast<int>(values.size());
    return list;
}

char* WritePointBatch(char* to, const float* values, std::size_t count) {
    return WritePointBatchWith(PointBatchLanes::best, to, values, count);
}

char* WritePointBatchWith(PointBatchLanes lanes, char* to, const float* values, std::size_t count) {
#ifdef QS_POINT_LIST_WIDE
    if (count == kPointBatch && lanes != PointBatchLanes::one) {
        if (lanes != PointBatchLanes::four && wideLanes()) {
            if (char* end = writeWide(to, values); end != nullptr) {
                return end;
            }
        } else if (fourLanes()) {
            if (char* end = writeFour(to, values); end != nullptr) {
                return end;
            }
        }
    }
#else
    (void)lanes;
#endif
    for (std::size_t i = 0; i < count; ++i) {
        *to++ = '.';
        to = WriteNumberText(to, static_cast<double>(values[i]));
    }
    return to;
}

std::string FirstPieces(std::string&& list, int n) {
    if (n == 0) {
        return {};
    }
    int seen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '.' && ++seen == n + 1) {
            list.resize(i);
            break;
        }
    }
    return std::move(list);
}

} // namespace qs
