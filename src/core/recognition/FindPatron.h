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
    int slot = -1;         // recognised: the first slot 0..99 carrying the name (else the patron's own slot)
    std::string name;      // the best patron's name ("" when there was no candidate)
    float error = 2000.0F; // the best mean distance, box units
};

// Compares the normalised Drawing with every stored patron of at least two points, in whichever
// slot it sits, and picks the lowest mean distance (strictly lower wins, so the lower slot keeps
// ties). Recognised when that distance is strictly below 25.
MatchResult FindPatron(const Drawing& drawing, const PatronTable& table);

// For a stroke that matched nothing: the nearest patron and its distance beside the threshold,
// "le plus proche : ROND, écart 31 pour 25" (one decimal where the whole number would read as the
// threshold or below it). Empty when no patron was compared.
std::string NearMissText(const MatchResult& result);

} // namespace qs
