/*
 * Wraps the standard math calls, checking arguments before sqrt and log and the result after exp,
 * to raise Basic errors.
 */
#include "platform/vb/Math.h"

#include <cmath>

#include "platform/vb/Error.h"

namespace vb {

double Sqr(double x) {
    if (x < 0) Raise(err::InvalidProcedureCall);
    return std::sqrt(x);
}

double Log(double x) {
    // Written as a negation so that NaN raises too.
    if (!(x > 0)) Raise(err::InvalidProcedureCall);
    return std::log(x);
}

double Exp(double x) {
    double r = std::exp(x);
    if (std::isinf(r)) Raise(err::Overflow);
    return r;
}

double Atn(double x) {
    return std::atan(x);
}

int Sgn(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

}  // namespace vb
