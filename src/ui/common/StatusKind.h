#pragma once

namespace qs::ui {

// What a message in the main window's status line is, which sets its colour: help (hover texts,
// "Prêt...") in the accent colour, a result in green, a failure in red.
enum class StatusKind { Help, Result, Failure };

} // namespace qs::ui
