#pragma once
// Numbers typed into edits and read from files, converted as the program's platform converts
// them: leading blanks, an optional sign, the digits up to the first non-digit, 0 when there are
// none. A number beyond the range of int stays at its end of the range, where the C library's
// atoi would wrap it round into another value, one that may well pass a range check.

#include <climits>
#include <string_view>

namespace platform {

constexpr int Atoi(std::string_view text) {
    std::size_t i = 0;
    // The blanks: space and the control characters \t \n \v \f \r.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Counted in the negative range, which holds INT_MIN as well as every positive int.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
    }
    if (negative) return static_cast<int>(value);
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

}  // namespace platform
