#include "NoCapture.h"

namespace qs {

bool NoCapture::InitHook(HookSink&, std::uint64_t) {
    return true;
}

void NoCapture::DLL_STOP(std::int32_t) {}

void NoCapture::ENVOIS_BUF_TMP(HookPoint*, std::int32_t& count) {
    count = 0;
}

} // namespace qs
