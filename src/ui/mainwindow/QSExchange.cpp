// Samples of one gesture, and the patrons' exchange with other machines through patron files.
#include "ui/mainwindow/QS.h"

#include "core/library/PatronFile.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "ui/library/PatronListFill.h"
#include "ui/library/PatronListView.h"
#include "ui/library/PatronSlots.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace qs::ui {

namespace {

std::string samplesText(std::size_t n) {
    return std::to_string(n) + (n > 1 ? " exemples" : " exemple");
}

std::string patronsText(std::size_t n) {
    return std::to_string(n) + (n > 1 ? " patrons" : " patron");
}

} // namespace

void QS::enableAddSample() {
    lblCom[1]->setEnabled(m_strokeThere && LV->selectedIndex() != 0);
    // Qt draws a disabled label in its palette's disabled colour: a dim accent, as the Actions
    // window shows what is not chosen.
    QPalette pal = lblCom[1]->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, packedColour(m_themeColour).darker(250));
    lblCom[1]->setPalette(pal);
}

void QS::refillList() {
    CopyListActions(*LV, m_table);
    if (m_largeIconView) {
        FillThumbnailList();
    } else {
        FillIconList();
    }
    lblNmodel->setText(QString::number(m_table.PatronCount));
    enableAddSample();
}

void QS::selectSlot(int s) {
    for (int i = 1; i <= LV->itemCount(); ++i) {
        if (LV->slotOf(i) == s) {
            m_pickedItemIndex = i;
            LV->selectItem(i);
            LV->ensureVisible(i);
            LV->repaintList();
            break;
        }
    }
    enableAddSample();
}

void QS::AddSample() {
    const int selected = LV->selectedIndex();
    if (selected == 0) {
        showStatus(QStringLiteral("Choisissez d'abord dans la liste le patron auquel ajouter un exemple."),
                   StatusKind::Failure);
        return;
    }
    if (m_table.PatronCount >= kSaveLimit) {
        m_services.dialogs.messageBox("Atention, vous ne pouvez enregistrer plus de 100 Patrons!", "Quillstorm",
                                      mb::kOkError);
        return;
    }
    const std::string name = LV->itemText(selected).toStdString();
    lire_info_dll();
    if (m_drawing.count == 0) {
        showStatus(QStringLiteral("Aucun dessin à enregistrer: tracez d'abord un geste."), StatusKind::Failure);
        return;
    }
    // The list holds the actions as the user left them: the new sample takes those.
    CopyListActions(*LV, m_table);
    int source = LV->slotOf(selected);
    if (source < 0 || source >= kSlotCount || slotAt(m_table, source).name != name) {
        source = FindSlotByName(m_table, name, kSlotCount - 1);
    }
    const int s = ChooseSaveSlot(m_table);
    normaliseIntoPicIco();
    if (source < 0 || !StorePatron(m_table, s, name, m_drawing)) {
        return;
    }
    const Patron& from = slotAt(m_table, source);
    Patron& added = slotAt(m_table, s);
    added.action = from.action;
    added.appActions = from.appActions;
    refillList();
    selectSlot(s);
    showStatus(QString::fromStdString("Exemple ajouté au patron " + name + " (" +
                                      samplesText(SampleSlots(m_table, name).size()) + ")."),
               StatusKind::Result);
    WritePatronFile();
}

void QS::lblFichier_Click() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuFichier"));
    QAction* exporting = menu.addAction(QStringLiteral("Exporter…"));
    QAction* importing = menu.addAction(QStringLiteral("Importer…"));
    const QAction* chosen = menu.exec(lblFichier->mapToGlobal(QPoint(0, lblFichier->height())));
    if (chosen == exporting) {
        exportPatrons();
    } else if (chosen == importing) {
        importPatrons();
    }
}

void QS::exportPatrons() {
    CopyListActions(*LV, m_table);
    std::vector<int> stored;
    for (int s = 0; s < kSlotCount; ++s) {
        if (slotAt(m_table, s).isStored()) {
            stored.push_back(s);
        }
    }
    if (stored.empty()) {
        showStatus(QStringLiteral("Aucun patron à exporter."), StatusKind::Failure);
        return;
    }
    std::string suggested = "patrons.AI";
    const int selected = LV->selectedIndex();
    if (selected != 0) {
        const std::string name = LV->itemText(selected).toStdString();
        const std::vector<int> samples = SampleSlots(m_table, name);
        if (!samples.empty() && samples.size() < stored.size() &&
            m_services.dialogs.messageBox("Exporter seulement le patron " + name + " (" + samplesText(samples.size()) +
                                              ") ?\r\nNon : exporter tous les patrons (" + patronsText(stored.size()) +
                                              ").",
                                          "Quillstorm", mb::kYesNoInformation) == mb::kYes) {
            stored = samples;
            suggested = name + ".AI";
        }
    }
    const std::string file = m_services.dialogs.chooseFile(
        true, "Exporter des patrons", (QDir::homePath() + QLatin1Char('/')).toStdString() + suggested);
    if (file.empty()) {
        return;
    }
    const PatronFileWrite w = ExportPatronFile(PathFromText(file), m_table, stored);
    if (!w.ok) {
        showStatus(QString::fromStdString(w.error), StatusKind::Failure);
        m_services.dialogs.messageBox(w.error, "QS Erreur:", mb::kOkError);
        return;
    }
    showStatus(QString::fromStdString(patronsText(stored.size()) + (stored.size() > 1 ? " exportés" : " exporté") +
                                      " dans " + file + "."),
               StatusKind::Result);
}

bool QS::exportPatronsTo(const std::string& file) {
    CopyListActions(*LV, m_table);
    std::vector<int> stored;
    for (int s = 0; s < kSlotCount; ++s) {
        if (slotAt(m_table, s).isStored()) {
            stored.push_back(s);
        }
    }
    const PatronFileWrite w = ExportPatronFile(PathFromText(file), m_table, stored);
    showStatus(QString::fromStdString(w.ok ? patronsText(stored.size()) +
                                                 (stored.size() > 1 ? " exportés" : " exporté") + " dans " + file + "."
                                           : w.error),
               w.ok ? StatusKind::Result : StatusKind::Failure);
    return w.ok;
}

void QS::importPatrons() {
    const std::string file =
        m_services.dialogs.chooseFile(false, "Importer des patrons", QDir::homePath().toStdString());
    if (!file.empty()) {
        importPatronsFrom(file);
    }
}

bool QS::importPatronsFrom(const std::string& file) {
    // Edits still held by the list reach the table before the list is made again.
    CopyListActions(*LV, m_table);
    const PatronImport result = ImportPatronFile(PathFromText(file), m_table);
    const std::string summary = ImportSummary(result);
    if (!result.ok) {
        showStatus(QString::fromStdString(summary), StatusKind::Failure);
        m_services.dialogs.messageBox(summary, "QS Erreur:", mb::kOkError);
        return false;
    }
    if (result.added > 0) {
        refillList();
        selectSlot(result.addedSlots.front());
    }
    const bool leftOut = result.leftOutLimit + result.leftOutDuplicate + result.badEntries > 0;
    showStatus(QString::fromStdString(summary), leftOut ? StatusKind::Failure : StatusKind::Result);
    if (leftOut || !result.problems.empty()) {
        std::string text = "Import de " + file + " :\r\n" + summary;
        constexpr std::size_t kShownProblems = 8;
        for (std::size_t i = 0; i < result.problems.size() && i < kShownProblems; ++i) {
            text += "\r\n- " + result.problems[i];
        }
        if (result.problems.size() > kShownProblems) {
            text += "\r\n(" + std::to_string(result.problems.size() - kShownProblems) + " remarques de plus)";
        }
        m_services.dialogs.messageBox(text, "Quillstorm", mb::kOkError);
    }
    return true;
}

} // namespace qs::ui
