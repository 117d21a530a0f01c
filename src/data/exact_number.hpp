#pragma once

#include <cstdint>
#include <vector>

namespace Tarsk {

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
  static ExactNumber Make(bool negative, std::vector<std::uint32_t> magnitude, int tens, int twos);
  template <class F>
  static ExactNumber Shortest(F value);
  Parts Split() const;
  void Normalize();
  void ScaleTo(int tens, int twos);

  bool m_Negative = false;
  std::vector<std::uint32_t> m_Magnitude;  // little-endian 32-bit limbs; empty is zero
  int m_Tens = 0;
  int m_Twos = 0;
};

}  // namespace Tarsk
