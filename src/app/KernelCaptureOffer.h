#pragma once

#include "ui/options/Options.h"

namespace qs {
class Dialogs;
} // namespace qs

namespace qs::app {

// What the system offers of the capture below the compositor.
struct KernelCaptureChoice {
    // The system has one: the options may choose it.
    bool offered = false;
    // The desktop's own capture cannot see strokes over other programs' windows here.
    bool desktopBlind = false;
};

// Asked once, on the first start where the desktop's own capture is blind.
inline constexpr const char* kKernelCaptureTitle = "Capture par le noyau";
inline constexpr const char* kKernelCaptureQuestion =
    "Sur ce bureau Wayland, Quillstorm ne voit pas les gestes tracés sur les fenêtres des applications.\n\n"
    "La capture par le noyau les voit : elle lit les souris directement (/dev/input) et les relaie par une "
    "souris virtuelle (/dev/uinput). Elle voit donc tous les mouvements et tous les clics de la souris ; elle "
    "n'en garde que les gestes et n'en note rien. Elle ne lit pas le clavier. Elle a besoin de l'accès aux "
    "souris et à /dev/uinput, que donne la règle udev installée avec Quillstorm.\n\n"
    "Activer la capture par le noyau ? (Ce choix reste modifiable dans les réglages.)";

// Where the desktop's own capture is blind and the user has never answered, asks whether to turn
// the kernel capture on: yes turns it on, any other answer leaves it off, and either is kept in
// the options so the question never comes back. One who turned it on already is not asked.
// True when the options changed and are to be saved.
bool OfferKernelCapture(ui::Options& options, const KernelCaptureChoice& choice, Dialogs& dialogs);

} // namespace qs::app
