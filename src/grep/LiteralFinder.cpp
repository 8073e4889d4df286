#include "LiteralFinder.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zolt {
namespace {

bool IsAsciiLetter(unsigned char c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// A letter and its partner differ only in bit 0x20, and no other byte equals either of them
// with that bit set: or-ing the bit into both sides compares a letter without its case.
unsigned char FoldBit(unsigned char c, bool foldCase) {
  return foldCase && IsAsciiLetter(c) ? 0x20 : 0;
}

}  // namespace

TLiteralFinder::TLiteralFinder(std::string literal, bool foldCase)
    : FLiteral(std::move(literal)), FFoldCase(foldCase) {}

bool TLiteralFinder::SameAt(const char* text) const {
  for (std::size_t i = 0; i < FLiteral.size(); ++i) {
    const auto want = static_cast<unsigned char>(FLiteral[i]);
    const unsigned char bit = FoldBit(want, FFoldCase);
    if ((static_cast<unsigned char>(text[i]) | bit) != (want | bit)) return false;
  }
  return true;
}

// Candidates are the positions where the first and the last byte of the literal both agree,
// tested sixteen positions at a time; only those are compared in full. In script text a pair
// of bytes that far apart rarely agrees by chance.
std::size_t TLiteralFinder::Find(std::string_view text, std::size_t from) const {
  const std::size_t length = FLiteral.size();
  if (length == 0) return from <= text.size() ? from : npos;
  if (from > text.size() || text.size() - from < length) return npos;
  const char* data = text.data();
  const std::size_t lastStart = text.size() - length;  // the last position a match can start
  const auto first = static_cast<unsigned char>(FLiteral.front());
  const auto last = static_cast<unsigned char>(FLiteral.back());
  const unsigned char firstBit = FoldBit(first, FFoldCase);
  const unsigned char lastBit = FoldBit(last, FFoldCase);
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i firstWanted = _mm_set1_epi8(static_cast<char>(first | firstBit));
  const __m128i lastWanted = _mm_set1_epi8(static_cast<char>(last | lastBit));
  const __m128i firstFold = _mm_set1_epi8(static_cast<char>(firstBit));
  const __m128i lastFold = _mm_set1_epi8(static_cast<char>(lastBit));
  // Both bytes agree at bit k of the mask for the 16 positions from start + k.
  const auto agreeing = [&](std::size_t start) {
    const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
    const __m128i atLast =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start + length - 1));
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(atFirst, firstFold), firstWanted),
                      _mm_cmpeq_epi8(_mm_or_si128(atLast, lastFold), lastWanted)))));
  };
  // 64 positions a round, so that the loop branches once for them.
  for (; i + 63 <= lastStart; i += 64) {
    std::uint64_t mask =
        agreeing(i) | agreeing(i + 16) << 16 | agreeing(i + 32) << 32 | agreeing(i + 48) << 48;
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t start = i + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (SameAt(data + start)) return start;
    }
  }
  for (; i + 15 <= lastStart; i += 16) {
    for (std::uint64_t mask = agreeing(i); mask != 0; mask &= mask - 1) {
      const std::size_t start = i + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (SameAt(data + start)) return start;
    }
  }
#endif
  for (; i <= lastStart; ++i) {
    if ((static_cast<unsigned char>(data[i]) | firstBit) == (first | firstBit) && SameAt(data + i))
      return i;
  }
  return npos;
}

}  // namespace zolt
