// Saving and deleting patrons, the list fills and the patron file rewrite.
#include "ui/mainwindow/QS.h"

#include "ui/library/PatronSlots.h"
#include "core/library/PatronFile.h"
#include "platform/Dialogs.h"
#include "ui/library/PatronListFill.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <vector>

namespace qs::ui {

namespace {
QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}
const QString kNoDrawingToSave = QStringLiteral("Aucun dessin à enregistrer: tracez d'abord un geste.");
} // namespace

void QS::FillThumbnailList() {
    ui::FillThumbnailList(m_table, *LV, *PicIco);
}

void QS::FillIconList() {
    ui::FillIconList(m_table, *LV, m_on32, m_smallOn);
}

void QS::ShowPatronThumbnail() {
    const int count = ui::ShowPatronThumbnail(m_table, *LV, *PicIco);
    lblRes->setText(QString::number(count) + QStringLiteral(" Points."));
}

void QS::LV_ItemClick() {
    m_pickedItemIndex = LV->selectedIndex();
    ShowPatronThumbnail();
}

void QS::SavePatron() {
    if (m_table.PatronCount >= kSaveLimit) {
        m_services.dialogs.messageBox("Atention, vous ne pouvez enregistrer plus de 100 Patrons!", "Quillstorm",
                                      mb::kOkError);
        return;
    }
    // Before the name is asked: without any stroke yet there is nothing to name.
    if (!m_hadNotice) {
        showStatus(kNoDrawingToSave, StatusKind::Failure);
        return;
    }
    const std::string answer = m_services.dialogs.inputBox(
        "Entrez le nom du Patron à enregistrer,SVP!\r\nUn maximun de 20 carActionsères est autorisé.",
        "Patron n°" + std::to_string(m_table.PatronCount + 1), "");
    if (answer.empty()) {
        return;
    }
    const std::string name = MakePatronName(answer);
    if (name == kEmptiedName) {
        // The patron file marks a deleted patron's place with this name.
        showStatus(QStringLiteral("Le nom \"-\" est réservé aux patrons supprimés: choisissez-en un autre."),
                   StatusKind::Failure);
        return;
    }
    const int s = ChooseSaveSlot(m_table);
    if (s < 0) {
        return;
    }
    lire_info_dll();
    if (m_drawing.count == 0) {
        // A patron without points could never be drawn again; nothing is stored.
        showStatus(kNoDrawingToSave, StatusKind::Failure);
        return;
    }
    normaliseIntoPicIco();
    if (!StorePatron(m_table, s, name, m_drawing)) {
        return;
    }
    const Patron& stored = slotAt(m_table, s);
    const bool anotherSample = SampleSlots(m_table, name).size() > 1;
    if (anotherSample) {
        // Another sample of a name already there: it goes beside the others.
        refillList();
        selectSlot(s);
    } else if (m_largeIconView) {
        const QPixmap thumb = QPixmap::fromImage(PicIco->snapshot());
        LV->ImLst_Vig().push_back(thumb);
        LV->setLargeIconSize(PicIco->size());
        LV->addItem(s + 1, utf8(name), stored.pointCount, QString(), s, thumb, QPixmap());
    } else {
        LV->setLargeIconSize(m_on32.size());
        LV->addItem(LV->itemCount() + 1, utf8(name), stored.pointCount, QString(), s, m_on32, m_smallOn);
    }
    if (!anotherSample) {
        for (int i = 1; i <= LV->itemCount(); ++i) {
            if (LV->itemText(i) == utf8(name)) {
                m_pickedItemIndex = i;
            }
        }
        LV->ensureVisible(m_pickedItemIndex);
        LV->selectItem(m_pickedItemIndex);
        LV->repaintList();
    }
    enableAddSample();
    showStatus(QStringLiteral("Patron sauvegardé..."), StatusKind::Result);
    lblNmodel->setText(QString::number(m_table.PatronCount));
    WritePatronFile();
}

void QS::DeletePatron(const std::string& name) {
    // Of several samples, the one selected goes; otherwise the first patron of the name.
    int s = LV->slotOf(LV->selectedIndex());
    if (s < 0 || s >= kSaveLimit || slotAt(m_table, s).name != name) {
        s = FindSlotByName(m_table, name);
    }
    if (s < 0) {
        return;
    }
    const std::string shown = LV->itemText(LV->selectedIndex()).toStdString();
    if (m_services.dialogs.messageBox("Voulez-vous supprimer le Patron: " + shown, "Supprimer", mb::kOkCancel) !=
        mb::kOk) {
        return;
    }
    EmptyPatronSlotAt(m_table, s);
    lblNmodel->setText(QString::number(m_table.PatronCount));
    lblRes->setText(QString());
    FillThumbnailList();
    WritePatronFile();
}

void QS::lblCom_Click(int Index) {
    for (Outline* s : Shape) {
        s->hide();
    }
    const int selected = LV->selectedIndex();
    const std::string name = LV->itemText(selected).toStdString();
    if (Index == 0) {
        if (selected == 0) {
            showStatus(QStringLiteral("Choisissez d'abord dans la liste le patron à supprimer."), StatusKind::Failure);
            return;
        }
        DeletePatron(name);
        FillThumbnailList();
        const int count = LV->itemCount();
        for (int i = 1; i <= count; ++i) {
            if (LV->itemText(i) == utf8(name)) {
                LV->ensureVisible(i);
                LV->selectItem(i);
            }
        }
    } else if (Index == 1) {
        AddSample();
    } else if (Index == 2) {
        SavePatron();
    }
}

void QS::lblCom_MouseMove(int Index) {
    for (Outline* s : Shape) {
        s->hide();
    }
    Shape[static_cast<std::size_t>(Index)]->show();
    static const std::array<QString, 3> kHover = {
        QStringLiteral("Supprimer le patron sélectioné."),
        QStringLiteral("Ajouter le dernier dessin comme autre exemple du patron sélectionné."),
        QStringLiteral("Enregistrer le dernier dessin réalisé.")};
    showStatus(kHover[static_cast<std::size_t>(Index)], StatusKind::Help);
}

PatronFileWrite QS::writePatronFileTo(const std::filesystem::path& file) {
    CopyListActions(*LV, m_table);
    const double left = static_cast<double>(x()) * kTwipsPerPixel;
    const double top = static_cast<double>(y()) * kTwipsPerPixel;
    return qs::WritePatronFile(file, m_table, left, top);
}

bool QS::writePatronFileUnattended() {
    const PatronFileWrite w = writePatronFileTo(m_services.patronFile);
    if (w.ok) {
        return true;
    }
    m_exitCode = 1;
    std::string message =
        "Le fichier des patrons n'a pas pu être enregistré à la fermeture : " + m_services.patronFile.string() + " (" +
        w.error + ").";
    // Named by the moment: a copy kept at an earlier end is not overwritten.
    const std::string copyName =
        m_services.patronFile.stem().string() + "-" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString() +
        m_services.patronFile.extension().string();
    std::vector<std::filesystem::path> places;
    if (!m_services.rescueFolder.empty()) {
        places.push_back(m_services.rescueFolder);
    }
    // In the shared temporary folder only inside a new folder of our own, which nobody else
    // can have prepared.
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/quillstorm-XXXXXX"));
    temporary.setAutoRemove(false);
    if (temporary.isValid()) {
        places.push_back(std::filesystem::path(temporary.path().toStdString()));
    }
    std::string kept;
    for (const std::filesystem::path& folder : places) {
        if (writePatronFileTo(folder / copyName).ok) {
            kept = (folder / copyName).string();
            break;
        }
    }
    if (temporary.isValid() && kept.rfind(temporary.path().toStdString(), 0) != 0) {
        temporary.remove();
    }
    message += kept.empty() ? " Aucune copie n'a pu être gardée." : " Une copie est gardée dans " + kept + ".";
    showStatus(QString::fromStdString(message), StatusKind::Failure);
    emit unattendedFailure(message);
    return false;
}

bool QS::WritePatronFile() {
    const PatronFileWrite w = writePatronFileTo(m_services.patronFile);
    if (!w.ok) {
        m_services.dialogs.messageBox("Le fichier des patrons n'a pas pu être enregistré:\r\n" +
                                          m_services.patronFile.string() + "\r\n" + w.error +
                                          "\r\nLes patrons restent en mémoire.",
                                      "QS Erreur:", mb::kOkError);
    }
    return w.ok;
}

} // namespace qs::ui
