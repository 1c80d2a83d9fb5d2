/*
 * Searches for a byte pair with the widest vectors the processor offers and hands the rest down to
 * narrower code. The AVX2 search passes its tail to the SSE2 search, which passes its own to the
 * byte-wise one, so each start is tested in ascending order and the first match wins. Builds
 * without SSE2 use the byte-wise search alone.
 */
#include "extraction/bytepairsearch.h"

// std
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace pictavo {

namespace {
// Lets memchr jump to each a and then checks the byte after it. A hit at last - 1 reads the byte
// at last, so that byte must be readable. An empty range returns last without reading anything.
const std::uint8_t* FindBytePairOneByOne(
    const std::uint8_t* first, const std::uint8_t* last, std::uint8_t a, std::uint8_t b)
{
    while (first < last) {
        const void* hit = std::memchr(first, a, static_cast<std::size_t>(last - first));
        if (hit == nullptr)
            return last;
        const auto* at = static_cast<const std::uint8_t*>(hit);
        if (at[1] == b)
            return at;
        first = at + 1;
    }
    return last;
}

#if defined(__SSE2__)
// Each round looks at the starts of one vector and reads one byte past them,
// which stays within last.
const std::uint8_t* FindBytePairSse2(
    const std::uint8_t* first, const std::uint8_t* last, std::uint8_t a, std::uint8_t b)
{
    constexpr std::ptrdiff_t kLanes = 16;
    const __m128i firsts = _mm_set1_epi8(static_cast<char>(a));
    const __m128i seconds = _mm_set1_epi8(static_cast<char>(b));
    for (; last - first >= kLanes; first += kLanes) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 1));
        // Lane i is set when first[i] is a and first[i + 1] is b; loading the second vector one
        // byte later lines up both halves of the pair.
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(both));
        // The lowest set bit is the lowest address: a mask of binary 11000 gives first + 3.
        if (mask != 0)
            return first + std::countr_zero(mask);
    }
    return FindBytePairOneByOne(first, last, a, b);
}

// Twice the lanes, on the processors that have them; the search then runs
// about as fast as the memory bus delivers the bytes.
__attribute__((target("avx2"))) const std::uint8_t* FindBytePairAvx2(
    const std::uint8_t* first, const std::uint8_t* last, std::uint8_t a, std::uint8_t b)
{
    constexpr std::ptrdiff_t kLanes = 32;
    const __m256i firsts = _mm256_set1_epi8(static_cast<char>(a));
    const __m256i seconds = _mm256_set1_epi8(static_cast<char>(b));
    for (; last - first >= kLanes; first += kLanes) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 1));
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(here, firsts), _mm256_cmpeq_epi8(next, seconds));
        // All 32 bits can be set here, so the mask must be unsigned for countr_zero.
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(both));
        if (mask != 0)
            return first + std::countr_zero(mask);
    }
    return FindBytePairSse2(first, last, a, b);
}

using PairSearch = const std::uint8_t* (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t, std::uint8_t);

// The AVX2 function is compiled for that instruction set whatever the build's own target, so it
// may only be called after this check.
PairSearch FastestPairSearch()
{
    return __builtin_cpu_supports("avx2") ? FindBytePairAvx2 : FindBytePairSse2;
}
#endif
} // namespace

const std::uint8_t* FindBytePair(const std::uint8_t* first, const std::uint8_t* last, std::uint8_t a, std::uint8_t b)
{
#if defined(__SSE2__)
    // The processor is asked once, on the first call; later calls reuse the pointer.
    static const PairSearch search = FastestPairSearch();
    return search(first, last, a, b);
#else
    return FindBytePairOneByOne(first, last, a, b);
#endif
}

} // namespace pictavo
