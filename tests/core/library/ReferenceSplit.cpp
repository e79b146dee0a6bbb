#include "ReferenceSplit.h"

#include "core/library/PointList.h"
#include "core/library/Utf8.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qs::test {

int SplitValues(std::string_view text, std::string_view separator, int skip, std::vector<std::string>& splitBuffer) {
    if (text.empty()) {
        return 0;
    }
    if (splitBuffer.size() < static_cast<std::size_t>(kSplitBufferSize)) {
        splitBuffer.resize(static_cast<std::size_t>(kSplitBufferSize));
    }
    std::string t(text);
    if (!separator.empty()) {
        std::string replaced;
        replaced.reserve(t.size());
        for (std::size_t i = 0; i < t.size();) {
            if (t.compare(i, separator.size(), separator) == 0) {
                replaced += ' ';
                i += separator.size();
            } else {
                replaced += t[i++];
            }
        }
        t = std::move(replaced);
    }
    std::size_t pos = 0;
    for (int i = 0; i < skip && pos < t.size(); ++i) {
        DecodeUtf8(t, pos);
    }
    int k = 0;
    const auto store = [&](std::string_view piece) {
        if (k < static_cast<int>(splitBuffer.size())) {
            splitBuffer[static_cast<std::size_t>(k)] = std::string(piece);
        }
        ++k;
    };
    std::size_t start = pos;
    for (; pos < t.size(); ++pos) {
        if (t[pos] == ' ') {
            store(std::string_view(t).substr(start, pos - start));
            start = pos + 1;
        }
    }
    if (start < t.size()) {
        store(std::string_view(t).substr(start));
    }
    return k;
}

float ReferenceValue(std::string_view piece) {
    std::string c(piece);
    for (char& ch : c) {
        ch = ch == ',' ? '.' : ch;
    }
    char* end = nullptr;
    const double v = std::strtod(c.c_str(), &end);
    return c.empty() || end != c.c_str() + c.size() ? 0.0F : static_cast<float>(v);
}

std::string ReferenceNumberText(double value) {
    if (!std::isfinite(value) || value == 0.0) {
        return "0";
    }
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.6e", std::fabs(value)); // "d.dddddde+XX"
    const std::string digits = std::string(1, buf[0]) + std::string(buf.data() + 2, 6);
    const int exp10 = std::atoi(buf.data() + 9);
    std::string whole;
    std::string fraction;
    if (exp10 >= 6) {
        whole = digits + std::string(static_cast<std::size_t>(exp10 - 6), '0');
    } else if (exp10 >= 0) {
        whole = digits.substr(0, static_cast<std::size_t>(exp10 + 1));
        fraction = digits.substr(static_cast<std::size_t>(exp10 + 1));
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return (value < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "," + fraction);
}

} // namespace qs::test
