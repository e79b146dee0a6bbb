// Number texts against the C library: a text the parser accepts reads as strtod reads it, and
// a value formatted reads back within the 7 significant digits the format keeps, with no
// exponent and no point, and formats again to the same text. The same bytes taken as a point
// list split as the format splits them, and each piece reads as strtod reads it alone, whatever
// shortcut the list reader takes.
#include "core/library/NumberText.h"
#include "core/library/PointList.h"
#include "core/library/Utf8.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fault(const char* what, const std::string& text) {
    std::fprintf(stderr, "number text: %s (%s)\n", what, text.c_str());
    std::abort();
}

// What strtod makes of the text in the file's spelling (comma as decimal separator); nullopt
// when it does not read the whole text as one finite number.
std::optional<double> reference(const std::string& text) {
    std::string c = text;
    for (char& ch : c) {
        ch = ch == ',' ? '.' : ch;
    }
    if (c.empty() || c.find_first_of("xXnNiIpP \t\n\v\f\r") != std::string::npos) {
        return std::nullopt; // hex, inf, nan and leading blanks are strtod's own extensions
    }
    char* end = nullptr;
    const double v = std::strtod(c.c_str(), &end);
    if (end != c.c_str() + c.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

void checkParse(const std::string& text) {
    const std::optional<double> parsed = qs::ParseNumberText(text);
    const std::optional<double> expected = reference(text);
    if (parsed.has_value() != expected.has_value()) {
        fault(parsed ? "read as a number, strtod refuses it" : "refused, strtod reads it", text);
    }
    // Below the normal range a text may read as 0: no point is ever that close to it.
    const bool tiny = parsed && std::fabs(*expected) < DBL_MIN && *parsed == 0.0;
    if (parsed && *parsed != *expected && !tiny) {
        fault("read differently from strtod", text);
    }
}

void checkFormat(double v) {
    if (!std::isfinite(v)) {
        return;
    }
    const std::string text = qs::FormatNumberText(v);
    if (text.find_first_of(".eE") != std::string::npos) {
        fault("point or exponent in a formatted text", text);
    }
    int significant = 0;
    bool leading = true;
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        significant += (!leading && c >= '0' && c <= '9') ? 1 : 0;
    }
    const std::size_t comma = text.find(',');
    // Trailing zeros of an integral text stand for the magnitude, not for digits.
    if (comma != std::string::npos && significant > 7) {
        fault("more than 7 significant digits", text);
    }
    const std::optional<double> back = qs::ParseNumberText(text);
    if (!back) {
        fault("a formatted text does not read back", text);
    }
    if (v != 0.0) {
        const double e = std::floor(std::log10(std::fabs(v)));
        const double halfUnit = 0.5 * std::pow(10.0, e - 6.0);
        // A tie rounds either way; the text read back is itself off by up to half a unit of v.
        if (std::fabs(*back - v) > halfUnit + std::fabs(v) * 1e-15 && std::fabs(v) >= 1e-300) {
            fault("formatted value off by more than the 7th digit", text);
        }
    }
    if (qs::FormatNumberText(*back) != text) {
        fault("a formatted text does not format again to itself", text);
    }
}

// The pieces as the format splits a list: the first character skipped, "." and blank separate,
// a separator at the end ends no piece.
std::vector<std::string> referencePieces(std::string_view list) {
    std::vector<std::string> pieces;
    if (list.empty()) {
        return pieces;
    }
    std::size_t start = 0;
    qs::DecodeUtf8(list, start);
    for (std::size_t i = start; i < list.size(); ++i) {
        if (list[i] == '.' || list[i] == ' ') {
            pieces.emplace_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < list.size()) {
        pieces.emplace_back(list.substr(start));
    }
    return pieces;
}

void checkPointList(const std::string& list) {
    std::vector<float> values;
    std::vector<std::string> texts;
    const qs::PointList read = qs::ReadPointList(list, values, &texts);
    std::vector<float> valuesOnly;
    const qs::PointList readOnly = qs::ReadPointList(list, valuesOnly, nullptr);
    const std::vector<std::string> pieces = referencePieces(list);
    if (texts != pieces || read.pieces != static_cast<int>(pieces.size()) || values.size() != pieces.size()) {
        fault("a point list split otherwise than the format splits it", list);
    }
    if (valuesOnly.size() != values.size() || readOnly.pieces != read.pieces ||
        readOnly.notNumbers != read.notNumbers ||
        (!values.empty() && std::memcmp(values.data(), valuesOnly.data(), values.size() * sizeof(float)) != 0)) {
        fault("a point list read otherwise with its texts kept", list);
    }
    int notNumbers = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::optional<double> v = reference(pieces[i]);
        notNumbers += v ? 0 : 1;
        const auto expected = static_cast<float>(v.value_or(0.0));
        if (std::memcmp(&expected, &values[i], sizeof(float)) != 0) {
            fault("a piece of a point list read otherwise than its text alone", pieces[i]);
        }
    }
    if (notNumbers != read.notNumbers) {
        fault("a point list counted its non-numbers wrong", list);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkParse(std::string(reinterpret_cast<const char*>(data), size));
    checkPointList(std::string(reinterpret_cast<const char*>(data), size));
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        checkFormat(d);
    }
    if (size >= sizeof(float)) {
        float f = 0;
        std::memcpy(&f, data, sizeof f);
        checkFormat(static_cast<double>(f));
    }
    return 0;
}
