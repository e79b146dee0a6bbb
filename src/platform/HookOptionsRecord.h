#pragma once

#include "hook/include/QuillstormHook.h"
#include "platform/HookLibrary.h"

#include <string>

namespace qs {

// HookOptions as the capture library's QsHookOptions record, for the loaders of every system.
// The record points into this object: keep it alive for the call.
class HookOptionsRecord {
public:
    explicit HookOptionsRecord(const HookOptions& options) {
        for (const std::string& name : options.excludedClasses) {
            // A name with a line break in it would read as two names: it cannot be a class.
            if (!name.empty() && name.find('\n') == std::string::npos) {
                m_classes += name;
                m_classes += '\n';
            }
        }
        m_record.size = sizeof m_record;
        m_record.button = options.button;
        m_record.excludedClasses = m_classes.c_str();
        m_record.fullscreenPassThrough = options.fullscreenPassThrough ? 1 : 0;
        m_record.holdToDragMs = options.holdToDragMs;
    }
    HookOptionsRecord(const HookOptionsRecord&) = delete;
    HookOptionsRecord& operator=(const HookOptionsRecord&) = delete;

    const QsHookOptions* get() const { return &m_record; }
    const std::string& classList() const { return m_classes; }

private:
    std::string m_classes;
    QsHookOptions m_record{};
};

} // namespace qs
