#pragma once

#include "core/library/PatronTable.h"
#include "core/recognition/Drawing.h"

#include <string>

namespace qs {

inline constexpr float kRecognitionThreshold = 25.0F;

struct MatchResult {
    enum class Outcome {
        NoDrawing, // count 0: say nothing, run nothing
        NotRecognised,
        Recognised,
    };
    Outcome outcome = Outcome::NoDrawing;
    int slot = -1;         // the first slot 0..99 carrying the recognised name
    std::string name;      // the best patron's name ("" when there was no candidate)
    float error = 2000.0F; // the best mean distance, box units
};

// Compares the normalised Drawing with every stored patron and picks the best one.
MatchResult FindPatron(const Drawing& drawing, const PatronTable& table);

} // namespace qs
