/*
 * Does exact decimal arithmetic on big integers and rounds only when an integer is asked for.
 * Factories turn integers, floats and percentages into a sign, a magnitude in 32-bit limbs and a
 * denominator of powers of ten and two. Arithmetic results pass through Make, which removes
 * negative exponents and calls Normalize, so equal limb counts can be compared directly and zero
 * has one form. Floor, Truncate and RoundHalfToEven share Split, which reduces the value to a
 * whole part and flags about its fraction, and Signed then applies the sign and saturates.
 */
#include "data/exact_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Tarsk {

namespace {

using Limbs = exact_detail::Limbs;

// Drops high zero limbs. Compare relies on this because it ranks by limb count first, and zero
// must end up as the empty list.
void Trim(Limbs& v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}

void MulSmall(Limbs& v, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (auto& limb : v) {
    // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 still fits 64 bits.
    const std::uint64_t x = static_cast<std::uint64_t>(limb) * m + carry;
    limb = static_cast<std::uint32_t>(x);
    carry = x >> 32;
  }
  if (carry) v.push_back(static_cast<std::uint32_t>(carry));
  // Multiplying by zero leaves limbs that are all zero; clearing them restores the empty form of
  // zero.
  if (m == 0) v.clear();
}

// Divides in place; returns the remainder.
std::uint32_t DivSmall(Limbs& v, std::uint32_t d) {
  std::uint64_t rest = 0;
  // Long division runs from the highest limb down. `rest` stays below d, so each quotient digit
  // fits 32 bits.
  for (size_t i = v.size(); i-- > 0;) {
    const std::uint64_t x = (rest << 32) | v[i];
    v[i] = static_cast<std::uint32_t>(x / d);
    rest = x % d;
  }
  Trim(v);
  return static_cast<std::uint32_t>(rest);
}

std::uint32_t ModSmall(const Limbs& v, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (size_t i = v.size(); i-- > 0;) rest = ((rest << 32) | v[i]) % d;
  return static_cast<std::uint32_t>(rest);
}

// `chunk` must equal base^chunkExponent. For 10^12 this takes one step of 10^9 and three of 10,
// which saves passes over the limbs. An exponent of zero or less changes nothing.
void MulPow(Limbs& v, std::uint32_t base, std::uint32_t chunk, int chunkExponent, int exponent) {
  for (; exponent >= chunkExponent; exponent -= chunkExponent) MulSmall(v, chunk);
  for (; exponent > 0; --exponent) MulSmall(v, base);
}

// Divides by base^exponent; true when nothing was left over.
bool DivPow(Limbs& v, std::uint32_t base, std::uint32_t chunk, int chunkExponent, int exponent) {
  bool exact = true;
  // The division stands left of && so that it still runs once `exact` has become false.
  for (; exponent >= chunkExponent; exponent -= chunkExponent) exact = DivSmall(v, chunk) == 0 && exact;
  for (; exponent > 0; --exponent) exact = DivSmall(v, base) == 0 && exact;
  return exact;
}

constexpr std::uint32_t kTenChunk = 1000000000u;  // 10^9
constexpr std::uint32_t kTwoChunk = 1u << 31;

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

Limbs Add(const Limbs& a, const Limbs& b) {
  // One limb more than the longer operand leaves room for the final carry; Trim removes it when
  // unused.
  Limbs r(std::max(a.size(), b.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const std::uint64_t x = carry + (i < a.size() ? a[i] : 0u) + (i < b.size() ? b[i] : 0u);
    r[i] = static_cast<std::uint32_t>(x);
    carry = x >> 32;
  }
  r.back() = static_cast<std::uint32_t>(carry);
  Trim(r);
  return r;
}

// a - b for a >= b.
Limbs Subtract(const Limbs& a, const Limbs& b) {
  Limbs r(a.size(), 0);
  std::int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    std::int64_t x = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0u) - borrow;
    borrow = x < 0 ? 1 : 0;
    // Borrows 2^32 from the next limb, which pays it back through `borrow`. With a >= b no borrow
    // remains at the end.
    if (x < 0) x += std::int64_t{1} << 32;
    r[i] = static_cast<std::uint32_t>(x);
  }
  Trim(r);
  return r;
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs r(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      // The largest possible sum, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so it still
      // fits.
      const std::uint64_t x = static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j] + carry;
      r[i + j] = static_cast<std::uint32_t>(x);
      carry = x >> 32;
    }
    // Assigned rather than added, because no earlier row has reached this limb yet.
    r[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(r);
  return r;
}

Limbs FromUnsigned(std::uint64_t v) {
  Limbs r(2, 0);
  r[0] = static_cast<std::uint32_t>(v);
  r[1] = static_cast<std::uint32_t>(v >> 32);
  Trim(r);
  return r;
}

}  // namespace

// A negative exponent means a multiplication, so it is moved into the magnitude: 1e20 arrives as 1
// with tens = -20 and becomes 10^20 over 1. Afterwards both exponents are zero or more.
ExactNumber ExactNumber::Make(bool negative, Limbs magnitude, int tens, int twos) {
  ExactNumber n;
  n.m_Negative = negative;
  n.m_Magnitude = std::move(magnitude);
  if (tens < 0) {
    MulPow(n.m_Magnitude, 10, kTenChunk, 9, -tens);
    tens = 0;
  }
  if (twos < 0) {
    MulPow(n.m_Magnitude, 2, kTwoChunk, 31, -twos);
    twos = 0;
  }
  n.m_Tens = tens;
  n.m_Twos = twos;
  n.Normalize();
  return n;
}

ExactNumber ExactNumber::Integer(std::int64_t value) {
  // The magnitude of INT64_MIN does not fit a signed value; take it unsigned.
  const std::uint64_t magnitude =
      value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return Make(value < 0, FromUnsigned(magnitude), 0, 0);
}

template <class F>
ExactNumber ExactNumber::Shortest(F value) {
  if (!std::isfinite(value)) return ExactNumber();
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  if (written.ec != std::errc()) return ExactNumber();
  // What std::to_chars writes: [-]digits[.digits][e[+-]digits], at most 17 digits.
  const char* p = text;
  const char* end = written.ptr;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int fractionDigits = 0;
  bool inFraction = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      inFraction = true;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (inFraction) ++fractionDigits;
  }
  int exponent = 0;
  if (p < end && *p == 'e') {
    ++p;
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  // The digits are read without their point, and the exponent then shifts it: "1.5e-07" gives 15,
  // one fraction digit and exponent -7, so tens is 8 and the value 15 / 10^8.
  return Make(negative, FromUnsigned(digits), fractionDigits - exponent, 0);
}

ExactNumber ExactNumber::Decimal(float value) { return Shortest(value); }
ExactNumber ExactNumber::Decimal(double value) { return Shortest(value); }

ExactNumber ExactNumber::Percent(float percent) {
  ExactNumber n = Decimal(percent);
  // Two more powers of ten divide by 100, so 35 becomes 35 / 10^2 without any rounding.
  n.m_Tens += 2;
  n.Normalize();
  return n;
}

ExactNumber ExactNumber::Percent(std::int64_t percent) {
  ExactNumber n = Integer(percent);
  n.m_Tens += 2;
  n.Normalize();
  return n;
}

void ExactNumber::Normalize() {
  Trim(m_Magnitude);
  // Zero drops its sign and exponents, so there is no negative zero and no leftover denominator to
  // scale by.
  if (m_Magnitude.empty()) {
    m_Negative = false;
    m_Tens = 0;
    m_Twos = 0;
    return;
  }
  // Cancel common factors so that repeated products stay small (90 / 100 becomes 9 / 10).
  while (m_Tens > 0 && ModSmall(m_Magnitude, 10) == 0) {
    DivSmall(m_Magnitude, 10);
    --m_Tens;
  }
  while (m_Twos > 0 && (m_Magnitude.front() & 1u) == 0) {
    DivSmall(m_Magnitude, 2);
    --m_Twos;
  }
}

// Brings the number to a larger denominator without changing its value. The targets must not be
// below the current exponents, since MulPow ignores negative differences. It does not normalize,
// which would undo the common denominator.
void ExactNumber::ScaleTo(int tens, int twos) {
  MulPow(m_Magnitude, 10, kTenChunk, 9, tens - m_Tens);
  MulPow(m_Magnitude, 2, kTwoChunk, 31, twos - m_Twos);
  m_Tens = tens;
  m_Twos = twos;
}

ExactNumber ExactNumber::operator*(const ExactNumber& other) const {
  return Make(m_Negative != other.m_Negative, Multiply(m_Magnitude, other.m_Magnitude), m_Tens + other.m_Tens,
              m_Twos + other.m_Twos);
}

// Both operands get the larger of each exponent first: 0.5 + 0.25 becomes 50 / 100 + 25 / 100 = 75
// / 100.
ExactNumber ExactNumber::operator+(const ExactNumber& other) const {
  ExactNumber a = *this;
  ExactNumber b = other;
  const int tens = std::max(a.m_Tens, b.m_Tens);
  const int twos = std::max(a.m_Twos, b.m_Twos);
  a.ScaleTo(tens, twos);
  b.ScaleTo(tens, twos);
  if (a.m_Negative == b.m_Negative) return Make(a.m_Negative, Add(a.m_Magnitude, b.m_Magnitude), tens, twos);
  // With opposite signs the smaller magnitude is taken from the larger, as Subtract requires, and
  // the larger one gives the sign. Equal magnitudes leave zero, whose sign Normalize clears.
  if (Compare(a.m_Magnitude, b.m_Magnitude) >= 0)
    return Make(a.m_Negative, Subtract(a.m_Magnitude, b.m_Magnitude), tens, twos);
  return Make(b.m_Negative, Subtract(b.m_Magnitude, a.m_Magnitude), tens, twos);
}

ExactNumber ExactNumber::operator-(const ExactNumber& other) const {
  ExactNumber negated = other;
  if (!negated.m_Magnitude.empty()) negated.m_Negative = !negated.m_Negative;
  return *this + negated;
}

// Squares the base once per exponent bit and multiplies in those that are set: exponent 5 is
// binary 101, so the result is base * base^4.
ExactNumber ExactNumber::Pow(int exponent) const {
  ExactNumber result = Integer(1);
  ExactNumber base = *this;
  for (; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = result * base;
    // Skipped on the last bit, where the square would be large and unused.
    if (exponent > 1) base = base * base;
  }
  return result;
}

// For 2.5, 25 doubles to 50 and 50 / 10 = 5 exactly: the odd 5 sets `half`, and halving it gives
// 2. For 2.7, 54 / 10 leaves 5 and a remainder, so `aboveHalf` is set too. For 2.3, 46 / 10 gives
// an even 4 with a remainder, which sets only `fraction`.
ExactNumber::Parts ExactNumber::Split() const {
  // Twice the magnitude, divided down: its lowest bit is the half, the remainders the rest.
  Limbs doubled = m_Magnitude;
  MulSmall(doubled, 2);
  bool exact = DivPow(doubled, 10, kTenChunk, 9, m_Tens);
  exact = DivPow(doubled, 2, kTwoChunk, 31, m_Twos) && exact;
  Parts parts;
  parts.half = !doubled.empty() && (doubled.front() & 1u) != 0;
  parts.aboveHalf = parts.half && !exact;
  parts.fraction = parts.half || !exact;
  DivSmall(doubled, 2);
  // More than two limbs means the whole part exceeds 64 bits.
  if (doubled.size() > 2) {
    parts.whole = std::numeric_limits<std::uint64_t>::max();
    parts.saturated = true;
  } else {
    parts.whole = (doubled.size() > 1 ? static_cast<std::uint64_t>(doubled[1]) << 32 : 0u) |
                  (doubled.empty() ? 0u : doubled[0]);
  }
  return parts;
}

namespace {

// sign × magnitude, saturated to 64 bits.
std::int64_t Signed(bool negative, std::uint64_t magnitude, bool saturated) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // The negative side reaches one further than the positive, so a magnitude of 2^63 is still
    // exact. It is handled apart because it cannot be negated as a signed value.
    if (saturated || magnitude > kMax + 1) return std::numeric_limits<std::int64_t>::min();
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
  }
  if (saturated || magnitude > kMax) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(magnitude);
}

int Narrow(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::int64_t ExactNumber::Truncate() const {
  const Parts p = Split();
  return Signed(m_Negative, p.whole, p.saturated);
}

std::int64_t ExactNumber::Floor() const {
  const Parts p = Split();
  // The magnitude is cut toward zero, so only a negative number with a fraction must grow by one:
  // -2.3 has whole 2 and becomes -3.
  const bool down = m_Negative && p.fraction && !p.saturated;
  return Signed(m_Negative, p.whole + (down ? 1u : 0u), p.saturated);
}

std::int64_t ExactNumber::RoundHalfToEven() const {
  const Parts p = Split();
  // An exact half goes up only from an odd whole, so 2.5 gives 2 and 3.5 gives 4, while 2.7 is
  // above half and gives 3. The sign plays no part, so -2.5 gives -2.
  const bool up = !p.saturated && (p.aboveHalf || (p.half && (p.whole & 1u) != 0));
  return Signed(m_Negative, p.whole + (up ? 1u : 0u), p.saturated);
}

int ExactNumber::FloorInt() const { return Narrow(Floor()); }
int ExactNumber::TruncateInt() const { return Narrow(Truncate()); }
int ExactNumber::RoundHalfToEvenInt() const { return Narrow(RoundHalfToEven()); }

}  // namespace Tarsk
