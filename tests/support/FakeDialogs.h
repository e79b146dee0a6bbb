#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace qs::test {

// Answers modal questions from queues filled by the test and records every question asked.
// An unexpected question (empty queue) is answered with Cancel / an empty text / the initial
// colour, and counted in unexpected so a test can fail on it.
class FakeDialogs final : public Dialogs {
public:
    struct Question {
        std::string kind; // "message", "input", "colour", "file"
        std::string text;
        std::string title;
        int style = 0;
    };

    int messageBox(const std::string& text, const std::string& title, int style) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::int32_t chooseColour(std::int32_t initial) override;
    std::string chooseFile(bool save, const std::string& title, const std::string& suggested) override;

    std::deque<int> buttons;
    std::deque<std::string> inputs;
    std::deque<std::int32_t> colours; // -1 means "cancel"
    std::deque<std::string> files;    // "" means "cancel"
    std::vector<Question> asked;
    int unexpected = 0;
};

} // namespace qs::test
