#pragma once

#include <cstdint>
#include <string>

namespace qs {

// Message-box styles and answers as the program uses them.
namespace mb {
inline constexpr int kOkError = 4112;          // OK, error icon, system-modal
inline constexpr int kOkInformation = 4160;    // OK, information icon, system-modal
inline constexpr int kOkCancel = 4097;         // OK and Cancel, system-modal
inline constexpr int kYesNoInformation = 4164; // Yes and No, information icon, system-modal
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
} // namespace mb

// Modal questions. Tests answer them through a fake; the real ones block in a nested event loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns the button pressed (mb::kOk, kCancel, kYes, kNo).
    virtual int messageBox(const std::string& text, const std::string& title, int style) = 0;
    // Returns the answer; an empty text when the user cancels.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    // Returns the colour the dialog holds when it closes (packed red + 256 green + 65536 blue);
    // a cancelled dialog returns the initial colour.
    virtual std::int32_t chooseColour(std::int32_t initial) = 0;
    // A file to write (save) or to read, as a UTF-8 path; empty when the user cancels or the
    // desktop offers no way to choose. suggested: the file or folder the dialog starts from.
    virtual std::string chooseFile(bool save, const std::string& title, const std::string& suggested) {
        (void)save;
        (void)title;
        (void)suggested;
        return {};
    }
};

} // namespace qs
