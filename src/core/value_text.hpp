#pragma once

#include <string>

namespace tbres {

// The shortest text that reads back as the same double: 0.3 -> "0.3",
// 1e308 -> "1e+308", infinity -> "inf", any NaN -> "nan".
std::string shortest_text(double value);

}  // namespace tbres
