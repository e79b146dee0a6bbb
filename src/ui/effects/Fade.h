#pragma once

#include <cstdint>
#include <optional>

namespace qs::ui {

class PictureBox;

// Paints the 256-band gradient into a picture box's persistent image so repaints keep it.
// FadeColour: the channels present in colour take part (presence only, not intensity).
void FadeColour(PictureBox& target, std::int32_t colour, bool topToBottom, bool leftToRight, bool invert = true);
// FadeComponents: the named channels take part (none named: blue); a missing leftToRight is
// the negation of topToBottom.
void FadeComponents(PictureBox& target, bool red = false, bool green = false, bool blue = false,
                    bool topToBottom = false, std::optional<bool> leftToRight = std::nullopt, bool invert = true);

} // namespace qs::ui
