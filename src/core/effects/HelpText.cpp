#include "core/effects/HelpText.h"

namespace qs {

namespace {

// Trailing blanks are part of the text as written; they vanish when a line is shown.
constexpr std::string_view kHelpText = ":::::::::::::::::::::::::::::::::::::::::::::::::::::             \r\n"
                                       "              ::Aide de Quillstorm::\r\n"
                                       "Cliquez sur le texte pour mettre en pause ou \r\n"
                                       " reprendre la lecture\r\n"
                                       ":::::::::::::::::::::::::::::::::::::::::::::::::::::    \r\n"
                                       "Quillstorm(QS) permet dès son lancement de \r\n"
                                       "faire du dessin à l'écrant! \r\n"
                                       "Vous ne pouvez cependant pas dessiner sur\r\n"
                                       " plusieures fenêtres à la fois, car, sitôt le \r\n"
                                       "dessin terminé, QS l'interprête et recherche \r\n"
                                       "un patron (ou modèle) de ce dessin. \r\n"
                                       "Si le patron est reconnu, et qu'une action lui \r\n"
                                       "à été associé, cette dernière ce lance \r\n"
                                       "automatiquement.\r\n"
                                       "Note: Le dessin ce fait dès que vous maintener\r\n"
                                       "le bouton droit de la souris appuyer. \r\n"
                                       "Vous pouvez à tout moment annuler le dessin \r\n"
                                       "et retrouver l'utilisation normale du clic\r\n"
                                       "droit en maintenant la touche \"Ctrl\" appuyer. \r\n"
                                       "(Cf: icone à coté de l'heure)\r\n"
                                       "Pour sauvegarder un patron, il faut d'abord \r\n"
                                       "réaliser un dessin à l'écran. Une fois le \r\n"
                                       "dessin fait, vous pouvez voir son image dans\r\n"
                                       "la miniature. Si vous estimez que vous saurez \r\n"
                                       "le reproduire vous pouvez appuyer sur \"Save\".\r\n"
                                       "Enfin, pour ajouter une action à cette \r\n"
                                       "sauvegarde double cliquez sur un patron \r\n"
                                       "vous accèdez au choix de l'action à lui \r\n"
                                       "associer.\r\n"
                                       "Il y a trois type d'action possible, Lancer \r\n"
                                       "une commande, une application de votre \r\n"
                                       "choix ou un texte de votre choix.\r\n"
                                       "                \r\n";

} // namespace

std::string_view HelpText() {
    return kHelpText;
}

std::vector<std::string> SplitAtLineBreaks(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", from);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            return lines;
        }
        lines.emplace_back(text.substr(from, at - from));
        from = at + 2;
    }
}

std::string TrimBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(' ');
    return std::string(line.substr(first, last - first + 1));
}

} // namespace qs
