#include "KernelCaptureOffer.h"

#include "platform/Dialogs.h"

namespace qs::app {

bool OfferKernelCapture(ui::Options& options, const KernelCaptureChoice& choice, Dialogs& dialogs) {
    if (!choice.offered || !choice.desktopBlind || options.kernelCaptureAsked) {
        return false;
    }
    if (!options.kernelCapture) {
        options.kernelCapture =
            dialogs.messageBox(kKernelCaptureQuestion, kKernelCaptureTitle, mb::kYesNoInformation) == mb::kYes;
    }
    options.kernelCaptureAsked = true;
    return true;
}

} // namespace qs::app
