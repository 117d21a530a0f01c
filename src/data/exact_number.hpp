#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarsk {

namespace exact_detail {

// The magnitude's 32-bit limbs, little-endian. The numbers of one shot's damage fit the
// inline room, so the aim's per-frame damage takes nothing from the heap.
class Limbs {
 public:
  Limbs() = default;
  Limbs(std::size_t n, std::uint32_t fill) { resize(n, fill); }

  std::size_t size() const { return m_Size; }
  bool empty() const { return m_Size == 0; }
  std::uint32_t* data() { return m_OnHeap ? m_Heap.data() : m_Inline.data(); }
  const std::uint32_t* data() const { return m_OnHeap ? m_Heap.data() : m_Inline.data(); }
  std::uint32_t& operator[](std::size_t i) { return data()[i]; }
  std::uint32_t operator[](std::size_t i) const { return data()[i]; }
  std::uint32_t* begin() { return data(); }
  std::uint32_t* end() { return data() + m_Size; }
  std::uint32_t front() const { return data()[0]; }
  std::uint32_t& back() { return data()[m_Size - 1]; }
  std::uint32_t back() const { return data()[m_Size - 1]; }
  void push_back(std::uint32_t v) { resize(m_Size + 1, v); }
  void pop_back() { resize(m_Size - 1, 0); }
  void clear() { resize(0, 0); }
  void resize(std::size_t n, std::uint32_t fill = 0) {
    if (n > kInline && !m_OnHeap) {
      m_Heap.assign(m_Inline.begin(), m_Inline.begin() + static_cast<std::ptrdiff_t>(m_Size));
      m_OnHeap = true;
    }
    if (m_OnHeap) {
      m_Heap.resize(n, fill);
    } else {
      for (std::size_t i = m_Size; i < n; ++i) m_Inline[i] = fill;
    }
    m_Size = n;
  }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<std::uint32_t, kInline> m_Inline{};
  std::vector<std::uint32_t> m_Heap;
  std::size_t m_Size = 0;
  bool m_OnHeap = false;
};

}  // namespace exact_detail

// A number held without rounding: sign × magnitude / (10^tens × 2^twos). The game's numbers
// are decimals ("hpScale": 2.3, a 35 % share, a ratio of 0.4) applied to whole hit points
// and gold; in binary floating point 35 / 100 × 360 is 125.99999..., so the floor loses a
// point. Products and sums are kept exact here and only the final integer is rounded.
class ExactNumber {
 public:
  ExactNumber() = default;  // zero

  static ExactNumber Integer(std::int64_t value);
  // The shortest decimal that reads back as `value`: 2.3f is 2.3, not 2.2999999523.
  // Infinities and NaN count as zero.
  static ExactNumber Decimal(float value);
  static ExactNumber Decimal(double value);
  // `percent` / 100.
  static ExactNumber Percent(float percent);
  static ExactNumber Percent(std::int64_t percent);

  ExactNumber operator*(const ExactNumber& other) const;
  ExactNumber operator+(const ExactNumber& other) const;
  ExactNumber operator-(const ExactNumber& other) const;
  // This number to the power `exponent` (≥ 0; a negative exponent gives 1).
  ExactNumber Pow(int exponent) const;

  // The integer results, saturated to 64 bits.
  std::int64_t Floor() const;
  std::int64_t Truncate() const;
  std::int64_t RoundHalfToEven() const;
  int FloorInt() const;
  int TruncateInt() const;
  int RoundHalfToEvenInt() const;

 private:
  struct Parts {
    std::uint64_t whole = 0;  // saturated
    bool saturated = false;
    bool half = false;       // the fraction is at least one half
    bool aboveHalf = false;  // ... and more than one half
    bool fraction = false;   // the fraction is not zero
  };
  static ExactNumber Make(bool negative, exact_detail::Limbs magnitude, int tens, int twos);
  template <class F>
  static ExactNumber Shortest(F value);
  Parts Split() const;
  void Normalize();
  void ScaleTo(int tens, int twos);

  bool m_Negative = false;
  exact_detail::Limbs m_Magnitude;  // empty is zero
  int m_Tens = 0;
  int m_Twos = 0;
};

}  // namespace Tarsk
