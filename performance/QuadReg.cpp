/*
 * Solves the least-squares equations of a parabola in closed form. One pass over the points
 * gathers the power sums, these are reduced by the point count, and a, b and c follow in that
 * order, each from the ones before it. The returned coefficient is worked out from the unrounded
 * a, b and c, and R is stored last.
 */
#include "performance/QuadReg.h"

#include <cmath>
#include <limits>

#include "platform/vb/Error.h"
#include "shell/modClient.h"

namespace QuadReg {
namespace {

float Single(double v) {
    // Tested before the cast, because C++ leaves a double beyond the float range undefined when
    // cast.
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        vb::Raise(vb::err::Overflow);
    return static_cast<float>(v);
}

// A quotient as the run time forms it: division by zero (also 0 / 0) is an error, not an
// infinity or a NaN that would reach the stored curve.
double Divide(double num, double den) {
    if (den == 0) vb::Raise(vb::err::DivisionByZero);
    return num / den;
}

}  // namespace

float QuadraticFit(std::span<const int32_t> X, std::span<const int32_t> Y, int16_t n,
                   std::span<float> R) {
    // The point count n + 1 has to fit int16_t, the type it is cast to for C.
    if (n == 32767) vb::Raise(vb::err::Overflow);
    if (R.size() < 3 || (n >= 0 && (X.size() <= static_cast<std::size_t>(n) ||
                                    Y.size() <= static_cast<std::size_t>(n))))
        vb::Raise(vb::err::SubscriptOutOfRange);

    float Sx = 0, Sx2 = 0, Sx3 = 0, Sx4 = 0, Sy = 0, Sy2 = 0, Sxy = 0, Sx2y = 0;
    for (int i = 0; i <= n; ++i) {
        const double x = static_cast<float>(X[i]);
        const double y = static_cast<float>(Y[i]);
        Sx = Single(x + Sx);
        Sx2 = Single(x * x + Sx2);
        Sx3 = Single(x * x * x + Sx3);
        Sx4 = Single(x * x * x * x + Sx4);
        Sy = Single(Sy + y);
        Sy2 = Single(y * y + Sy2);
        Sxy = Single(x * y + Sxy);
        Sx2y = Single(x * x * y + Sx2y);
    }
    const double C = static_cast<int16_t>(n + 1);

    const float P1 = Single(Sxy - Divide(static_cast<double>(Sy) * Sx, C));
    const float P2 = Single(Sx3 - Divide(static_cast<double>(Sx2) * Sx, C));
    const float P3 = Single(Sx2 - Divide(static_cast<double>(Sx) * Sx, C));
    const float P4 = Single(Sx2y - Divide(static_cast<double>(Sx2) * Sy, C));
    const float P5 = Single(Sx4 - Divide(static_cast<double>(Sx2) * Sx2, C));

    const double I = static_cast<double>(P2) * P1 - static_cast<double>(P4) * P3;
    float a = 0;
    if (static_cast<float>(I) != 0)
        a = Single(Divide(I, static_cast<double>(P2) * P2 - static_cast<double>(P5) * P3));
    const float b = Single(Divide(P1 - static_cast<double>(a) * P2, P3));
    const float c =
        Single(Divide((Sy - static_cast<double>(Sx2) * a) - static_cast<double>(Sx) * b, C));

    const double A = a, B = b, Cc = c;
    // Q1 + Q2 is the sum of the squared residuals, expanded so that the sums above suffice.
    const float Q1 = Single(((B * B + (A + A) * Cc) * Sx2 + (A * A * Sx4 + ((A + A) * B) * Sx3)) +
                            ((B + B) * Cc) * Sx);
    const float Q2 =
        Single((((Cc * Cc * C + Sy2) - (A + A) * Sx2y) - (B + B) * Sxy) - (Cc + Cc) * Sy);

    const double mean = Sy / C;
    const double T = (Sy2 / C - mean * mean) * C;
    float result = -1;
    if (T != 0) {
        const double ratio = 1 - (static_cast<double>(Q2) + Q1) / T;
        if (ratio < 0) vb::Raise(vb::err::InvalidProcedureCall);
        result = Single(std::sqrt(ratio));
    }

    // Rounded before any slot is stored, so a failing rounding leaves R as it was.
    const float r0 = modClient::RoundToDecimals(a, 8);
    const float r1 = modClient::RoundToDecimals(b, 8);
    const float r2 = modClient::RoundToDecimals(c, 8);
    R[0] = r0;
    R[1] = r1;
    R[2] = r2;
    return result;
}

}  // namespace QuadReg
