#include "ReferenceSplit.h"

#include "core/library/PointList.h"
#include "core/library/Utf8.h"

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

} // namespace qs::test
