#pragma once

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

} // namespace qs::ui
