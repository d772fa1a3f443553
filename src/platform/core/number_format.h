#pragma once
#include <string>

namespace sw {

// Text for numbers shown to the player or written to dumps. Both ignore the C locale, so a
// German desktop still gets '.' as the decimal separator.

// Fixed, two decimals: 3.14159 → "3.14". Never prints "-0.00".
std::string formatF2(double v);

// Shortest form with up to 7 significant digits: plain notation for exponents -5 < e < 7,
// otherwise "1.234568E+07" style.
std::string formatGeneral(double v);

}  // namespace sw
