#pragma once

namespace vb {

// Basic's math functions with its run-time errors: error 5 (Invalid procedure call) outside
// the domain, error 6 (Overflow) for a result beyond the Double range.
double Sqr(double x);  // error 5 for x < 0
double Log(double x);  // natural logarithm; error 5 for x <= 0
double Exp(double x);  // error 6 when the result overflows
double Atn(double x);
int Sgn(double x);  // -1, 0 or 1

}  // namespace vb
