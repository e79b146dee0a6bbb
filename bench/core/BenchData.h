#pragma once

#include "core/library/PatronTable.h"
#include "core/recognition/Drawing.h"

#include <string>
#include <utility>
#include <vector>

namespace qs::bench {

using Stroke = std::vector<std::pair<float, float>>;

// Human strokes from the unistroke logs when they can be found (QS_UNISTROKE_DIR, or the shared
// data folder beside the checkout), generated curves otherwise; note says which.
const std::vector<Stroke>& Strokes(std::string* note = nullptr);

// A stroke spread over n points by linear interpolation, then normalised like a fetched one.
Drawing NormalisedDrawing(const Stroke& stroke, int n);

// A table of count patrons of n points each, from strokes offset by first.
PatronTable MakeTable(int count, int n, int first);

} // namespace qs::bench
