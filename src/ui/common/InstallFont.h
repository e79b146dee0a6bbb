#pragma once

#include <QFont>
#include <QString>

namespace qs {
class Dialogs;
}

namespace qs::ui {

inline constexpr const char* kFontFileName = "OCRAEXT.TTF";
inline constexpr const char* kFontFamily = "OCR A Extended";

// Adds folder/OCRAEXT.TTF to the application's fonts and returns the family the file declares.
// A missing or unusable file is told through dialogs ("Police non charger") and an empty text
// is returned.
QString InstallFont(Dialogs& dialogs, const QString& folder);

// The tray menu's face, the same on every system: the system's own copy where it has one (Linux
// distributions do), else the one shipped beside the program (the Windows packages).
inline constexpr const char* kMenuFontFileName = "DejaVuSans.ttf";
inline constexpr const char* kMenuFontFamily = "DejaVu Sans";
// Adds folder/DejaVuSans.ttf to the application's fonts when the system has no such face.
// Nothing is told when neither is there: the menu then takes the system's sans-serif face.
void InstallMenuFont(const QString& folder);
QFont MenuFont();

// The windows were laid out for a fixed-pitch face whose characters advance 0.6 em. A wider face
// (Debian's OCR-A advances 0.715 em) is narrowed to that advance, so that every caption fits its
// control at its size; a face no wider is left as it is.
inline constexpr double kDesignAdvanceEm = 0.6;
void NarrowToDesignAdvance(QFont& font);

} // namespace qs::ui
