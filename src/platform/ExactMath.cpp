// Correctly rounded sin, cos and atan in double-double arithmetic (about 105 bits), rounded once
// at the end. Only IEEE + - * / and integer arithmetic: every build that follows IEEE 754 without
// contracting a*b+c into one step (this file is compiled with -ffp-contract=off) gives the same
// bits. The tables come from tools/mathtables/exact_math_tables.py.
#include "platform/ExactMath.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// A value as the sum of two doubles, |Lo| at most half an ulp of Hi.
struct TDouble2 {
  double Hi = 0;
  double Lo = 0;
};

TDouble2 TwoSum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

// |a| >= |b| (or a == 0).
TDouble2 QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product: no fused multiply-add, which wasm lacks and x86-64 builds may not use.
TDouble2 TwoProduct(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ca = kSplit * a, cb = kSplit * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

TDouble2 Add(TDouble2 x, TDouble2 y) {
  TDouble2 s = TwoSum(x.Hi, y.Hi);
  const TDouble2 t = TwoSum(x.Lo, y.Lo);
  s = QuickTwoSum(s.Hi, s.Lo + t.Hi);
  return QuickTwoSum(s.Hi, s.Lo + t.Lo);
}

TDouble2 Negate(TDouble2 x) {
  return {-x.Hi, -x.Lo};
}

TDouble2 Multiply(TDouble2 x, TDouble2 y) {
  const TDouble2 p = TwoProduct(x.Hi, y.Hi);
  return QuickTwoSum(p.Hi, p.Lo + (x.Hi * y.Lo + x.Lo * y.Hi));
}

TDouble2 Divide(TDouble2 x, TDouble2 y) {
  const double q1 = x.Hi / y.Hi;
  const TDouble2 r = Add(x, Negate(Multiply(y, {q1, 0})));
  const double q2 = r.Hi / y.Hi;
  const TDouble2 r2 = Add(r, Negate(Multiply(y, {q2, 0})));
  const double q3 = r2.Hi / y.Hi;
  return Add(QuickTwoSum(q1, q2), {q3, 0});
}

// The sum of c[k] z^k: the small high-order terms in plain doubles, the first `exact` in full.
template <int N>
TDouble2 Series(const TDouble2 (&c)[N], int exact, TDouble2 z) {
  double tail = c[N - 1].Hi;
  for (int k = N - 2; k >= exact; --k) tail = c[k].Hi + z.Hi * tail;
  TDouble2 sum{tail, 0};
  for (int k = exact - 1; k >= 0; --k) sum = Add(c[k], Multiply(z, sum));
  return sum;
}

constexpr TDouble2 kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// (-1)^k / (2k+1)! and (-1)^k / (2k)!: enough terms for |r| <= pi/4.
constexpr TDouble2 kSin[] = {{0x1.0000000000000p+0, 0x0.0p+0},
                             {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
                             {0x1.1111111111111p-7, 0x1.1111111111111p-63},
                             {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
                             {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
                             {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
                             {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
                             {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
                             {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
                             {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
                             {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
                             {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
                             {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
                             {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
                             {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157}};
constexpr TDouble2 kCos[] = {{0x1.0000000000000p+0, 0x0.0p+0},
                             {-0x1.0000000000000p-1, 0x0.0p+0},
                             {0x1.5555555555555p-5, 0x1.5555555555555p-59},
                             {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
                             {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
                             {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
                             {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
                             {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
                             {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
                             {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
                             {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
                             {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
                             {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
                             {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
                             {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153}};
// (-1)^k / (2k+1), for |u| <= 1/64.
constexpr TDouble2 kAtanSeries[] = {{0x1.0000000000000p+0, 0x0.0p+0},
                                    {-0x1.5555555555555p-2, -0x1.5555555555555p-56},
                                    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
                                    {-0x1.2492492492492p-3, -0x1.2492492492492p-57},
                                    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
                                    {-0x1.745d1745d1746p-4, 0x1.745d1745d1746p-59},
                                    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
                                    {-0x1.1111111111111p-4, -0x1.1111111111111p-60},
                                    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
                                    {-0x1.af286bca1af28p-5, -0x1.af286bca1af28p-59},
                                    {0x1.8618618618618p-5, 0x1.8618618618618p-59}};
// atan(j/32), j = 0..32.
constexpr TDouble2 kAtanAt[] = {{0x0.0p+0, 0x0.0p+0},
                                {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
                                {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
                                {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
                                {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
                                {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
                                {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
                                {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
                                {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
                                {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
                                {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
                                {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
                                {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
                                {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
                                {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
                                {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
                                {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
                                {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
                                {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
                                {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
                                {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
                                {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
                                {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
                                {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
                                {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
                                {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
                                {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
                                {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
                                {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
                                {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
                                {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
                                {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
                                {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}};

// The bits of 2/pi after the binary point, 64 zero bits in front: the reduction's window starts
// up to 54 bits before the point for the smallest arguments it takes.
constexpr std::uint64_t kTwoOverPi[] = {
    0x0000000000000000, 0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
    0xfe5163abdebbc561, 0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e,
    0xe88235f52ebb4484, 0xe99c7026b45f7e41, 0x3991d639835339f4, 0x9c845f8bbdf9283b,
    0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d,
    0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab,
    0xf0cfbc209af4361d, 0xa9e391615ee61b08};

// x = r + n pi/2 with |r| <= pi/4, for pi/4 < x < infinity: x times 2/pi in exact integer
// arithmetic over the 256 bits of 2/pi that reach the two lowest bits of the quotient and 200
// bits below (Payne and Hanek's reduction), so r keeps its precision at any size.
TDouble2 Reduce(double x, int& n) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // x = fraction 2^exponent, in [1/2, 1)
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int e = exponent - 53;  // x = m 2^e
  // Bits b_i of 2/pi with i < e - 1 add multiples of 4 to x 2/pi: the window starts at e - 1,
  // stored at bit e - 1 + 63 counting from the table's top bit.
  const int start = e - 1 + 63;
  const int word = start / 64, shift = start % 64;
  std::uint64_t w[4];
  for (int k = 0; k < 4; ++k) {
    w[k] = shift ? (kTwoOverPi[word + k] << shift) | (kTwoOverPi[word + k + 1] >> (64 - shift))
                 : kTwoOverPi[word + k];
  }
  // m times the window, least significant word first; x 2/pi = that / 2^254 (mod 4).
  using u128 = unsigned __int128;
  std::uint64_t p[4];
  u128 carry = 0;
  for (int k = 3; k >= 0; --k) {
    const u128 t = static_cast<u128>(m) * w[k] + carry;
    p[k] = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
  n = static_cast<int>(p[0] >> 62);
  const std::uint64_t f1 = (p[0] << 2) | (p[1] >> 62);
  const std::uint64_t f2 = (p[1] << 2) | (p[2] >> 62);
  double hi = std::ldexp(static_cast<double>(f1 >> 11), -53);
  const double mid = std::ldexp(static_cast<double>(((f1 & 0x7ff) << 42) | (f2 >> 22)), -106);
  const double lo = std::ldexp(static_cast<double>(f2 & 0x3fffff), -128);
  if (hi >= 0.5) {
    hi -= 1;
    n = (n + 1) & 3;
  }
  const TDouble2 rest = TwoSum(mid, lo);
  const TDouble2 f = Add(TwoSum(hi, rest.Hi), {rest.Lo, 0});
  return Multiply(f, kHalfPi);
}

TDouble2 SinOf(TDouble2 r) {
  return Multiply(r, Series(kSin, 7, Multiply(r, r)));
}
TDouble2 CosOf(TDouble2 r) {
  return Series(kCos, 7, Multiply(r, r));
}

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// sin (cos = false) or cos of x: the reduced argument's kernel by quadrant.
double SinCos(double x, bool cos) {
  if (!std::isfinite(x)) return x - x;
  const double a = std::fabs(x);
  if (a < 0x1p-27) return cos ? 1.0 : x;  // the next term is below a quarter of an ulp
  int n = 0;
  const TDouble2 r = a <= kQuarterPi ? TDouble2{a, 0} : Reduce(a, n);
  if (cos) n += 1;  // cos x = sin(x + pi/2)
  double result = (n & 1) ? CosOf(r).Hi : SinOf(r).Hi;
  if (n & 2) result = -result;
  // sin is odd; cos is even and took |x|.
  return !cos && x < 0 ? -result : result;
}

}  // namespace

double ExactSin(double x) {
  return SinCos(x, false);
}

double ExactCos(double x) {
  return SinCos(x, true);
}

double ExactAtan(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (a < 0x1p-27) return x;
  double result = kHalfPi.Hi;  // beyond 2^54 atan is pi/2 less than a quarter of an ulp
  if (a < 0x1p54) {
    // atan a = pi/2 - atan(1/a); then atan v = atan c + atan((v - c) / (1 + v c)), c = j/32.
    const TDouble2 v = a > 1 ? Divide({1, 0}, {a, 0}) : TDouble2{a, 0};
    const int j = static_cast<int>(std::nearbyint(v.Hi * 32));
    const double c = j / 32.0;
    const TDouble2 u = Divide(Add(v, {-c, 0}), Add(Multiply(v, {c, 0}), {1, 0}));
    TDouble2 t = Add(kAtanAt[j], Multiply(u, Series(kAtanSeries, 4, Multiply(u, u))));
    if (a > 1) t = Add(kHalfPi, Negate(t));
    result = t.Hi;
  }
  return x < 0 ? -result : result;
}

}  // namespace platform
