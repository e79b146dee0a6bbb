#pragma once

#include "hook/common/StrokeRecorder.h"

#include <optional>
#include <string>
#include <vector>

// The lines the kernel capture process and the program exchange over the pipes the program gave
// it (its standard input and output), one message a line:
//   capture → program: "ready", "stroke X,Y X,Y ..." (points relative to the press),
//                      "failed MESSAGE" (the capture has stopped, every device let go);
//   program → capture: "button N" (X button number), "suspend", "resume".
// The end of its input ends the capture: the program that started it is gone.
namespace qs::hook::evdev {

std::string strokeLine(const std::vector<StrokePoint>& points);
// The points of a "stroke" line (without its end of line); nullopt when it is not one, or when
// it holds anything but whole numbers or more than kMaxStrokePoints points.
std::optional<std::vector<StrokePoint>> parseStrokeLine(const std::string& line);

} // namespace qs::hook::evdev
