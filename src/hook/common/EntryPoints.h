#pragma once

#include "hook/common/StrokeRecorder.h"
#include "hook/include/QuillstormHook.h"

#include <cstdint>
#include <string>

namespace qs::hook {

// The bodies of ENVOIS_BUF_TMP and QsHookLastError, alike for every back-end of the library.
void copyStrokeOut(const LastStroke& last, QsHookPoint* first, std::int32_t* count);
std::int32_t copyErrorOut(const std::string& message, char* buffer, std::int32_t size);

} // namespace qs::hook
