#include "core/library/PointList.h"

#include "core/library/NumberText.h"
#include "core/library/Utf8.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qs {

namespace {

constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Reads the pieces from p up to stop, each ended by a "." (so the digit loop needs no end test),
// and returns where the next piece would start. A piece in the usual form ("-12,5": digits and at
// most one comma, 1 to 15 digits) is read as it goes by, with one correctly rounded division of
// two exact operands; any other by ParseNumberText.
const char* readPieces(const char* p, const char* stop, std::vector<float>& values, std::vector<std::string>* texts,
                       int& notNumbers) {
    while (p < stop) {
        const bool negative = *p == '-';
        const char* q = p + (negative ? 1 : 0);
        const char* comma = nullptr;
        std::uint64_t m = 0;
        bool usual = true;
        for (;; ++q) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'};
            if (d < 10U) {
                m = m * 10U + d;
            } else if (*q == '.') {
                break;
            } else if (*q == ',' && comma == nullptr) {
                comma = q;
            } else {
                usual = false;
            }
        }
        const std::string_view piece(p, static_cast<std::size_t>(q - p));
        const std::ptrdiff_t digits = (q - p) - (negative ? 1 : 0) - (comma != nullptr ? 1 : 0);
        if (usual && digits > 0 && digits <= 15) {
            const std::ptrdiff_t frac = comma != nullptr ? q - comma - 1 : 0;
            const double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(frac)];
            values.push_back(static_cast<float>(negative ? -v : v));
        } else {
            const std::optional<double> v = ParseNumberText(piece);
            notNumbers += v ? 0 : 1;
            values.push_back(static_cast<float>(v.value_or(0.0)));
        }
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
        p = q + 1;
    }
    return p;
}

} // namespace

PointList ReadPointList(std::string_view s, std::vector<float>& values, std::vector<std::string>* texts) {
    PointList list;
    values.clear();
    if (s.empty()) {
        return list;
    }
    const bool blanks = s.find(' ') != std::string_view::npos;
    list.usualForm = s.front() == '.' && s.back() != '.' && !blanks;
    std::size_t start = 0;
    DecodeUtf8(s, start); // the first character is skipped
    values.reserve(s.size() / 4 + 1);
    const auto store = [&](std::string_view piece, std::optional<double> v) {
        list.notNumbers += v ? 0 : 1;
        values.push_back(static_cast<float>(v.value_or(0.0)));
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
    };
    if (blanks) {
        for (std::size_t i = start; i < s.size(); ++i) {
            if (s[i] == '.' || s[i] == ' ') {
                const std::string_view piece = s.substr(start, i - start);
                store(piece, ParseNumberText(piece));
                start = i + 1;
            }
        }
        if (start < s.size()) {
            const std::string_view piece = s.substr(start);
            store(piece, ParseNumberText(piece));
        }
        list.pieces = static_cast<int>(values.size());
        return list;
    }
    // Split and read in one pass. Every piece before the last "." ends on a "."; the last piece
    // is given one in a copy, so that all pieces go through the same digit loop.
    const char* const end = s.data() + s.size();
    const std::size_t lastDot = s.rfind('.');
    const char* p = s.data() + start;
    if (lastDot != std::string_view::npos && lastDot >= start) {
        p = readPieces(p, s.data() + lastDot + 1, values, texts, list.notNumbers);
    }
    if (p < end) {
        const std::string last = std::string(p, end) + '.';
        readPieces(last.data(), last.data() + last.size(), values, texts, list.notNumbers);
    }
    list.pieces = static_cast<int>(values.size());
    return list;
}

std::string FirstPieces(std::string&& list, int n) {
    if (n == 0) {
        return {};
    }
    int seen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '.' && ++seen == n + 1) {
            list.resize(i);
            break;
        }
    }
    return std::move(list);
}

} // namespace qs
