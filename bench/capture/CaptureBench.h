#pragma once

#include <string>

namespace qs::bench {

// Keeps a figure for the closing table, where it is set beside its baseline and its goal.
void recordFigure(const std::string& name, double value);

} // namespace qs::bench
