#include "ui/options/OptionsStore.h"

#include "platform/FileStore.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace qs::ui {

namespace {

constexpr const char* kButton = "Capture/GestureButton";
constexpr const char* kExcluded = "Capture/ExcludedClasses";
constexpr const char* kFullscreen = "Capture/FullscreenPassThrough";
constexpr const char* kHold = "Capture/HoldToDrag";
constexpr const char* kHoldMs = "Capture/HoldMs";
constexpr const char* kKernel = "Capture/Kernel";
constexpr const char* kKernelAsked = "Capture/KernelAsked";
constexpr const char* kTrail = "Display/Trail";
constexpr const char* kFeedback = "Display/Feedback";

QString where(const std::filesystem::path& file) {
    return QStringLiteral("« ") + QString::fromStdString(file.string()) + QStringLiteral(" »");
}

// Reads the known keys; a value that makes no sense keeps its default and its key is listed.
class Reader {
public:
    explicit Reader(QSettings& settings) : m_settings(settings) {}

    void flag(const char* key, bool& out) {
        if (!m_settings.contains(QLatin1String(key))) {
            return;
        }
        const QString text = m_settings.value(QLatin1String(key)).toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1")) {
            out = true;
        } else if (text == QLatin1String("false") || text == QLatin1String("0")) {
            out = false;
        } else {
            m_bad << QLatin1String(key);
        }
    }

    template <typename Valid> void number(const char* key, int& out, Valid valid) {
        if (!m_settings.contains(QLatin1String(key))) {
            return;
        }
        bool ok = false;
        const int value = m_settings.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
        if (ok && valid(value)) {
            out = value;
        } else {
            m_bad << QLatin1String(key);
        }
    }

    void names(const char* key, QStringList& out) {
        for (const QString& raw : m_settings.value(QLatin1String(key)).toStringList()) {
            const QString name = raw.trimmed();
            if (!name.isEmpty() && !out.contains(name)) {
                out << name;
            }
        }
    }

    const QStringList& bad() const { return m_bad; }

private:
    QSettings& m_settings;
    QStringList m_bad;
};

void write(QSettings& s, const Options& o) {
    s.setValue(QLatin1String(kButton), o.gestureButton);
    // Qt writes an empty list as "@Invalid()"; an empty value reads back as no class too.
    s.setValue(QLatin1String(kExcluded),
               o.excludedClasses.isEmpty() ? QVariant(QString()) : QVariant(o.excludedClasses));
    s.setValue(QLatin1String(kFullscreen), o.fullscreenPassThrough);
    s.setValue(QLatin1String(kHold), o.holdToDrag);
    s.setValue(QLatin1String(kHoldMs), o.holdMs);
    s.setValue(QLatin1String(kKernel), o.kernelCapture);
    s.setValue(QLatin1String(kKernelAsked), o.kernelCaptureAsked);
    s.setValue(QLatin1String(kTrail), o.trail);
    s.setValue(QLatin1String(kFeedback), o.feedback);
}

// The INI reader takes nearly any bytes without an error: a file that is not UTF-8 text (binary
// garbage, NUL bytes, control characters) is malformed here, as one with a broken line is.
bool isText(const std::string& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
        if (u == 0x7f) {
            return false;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

// QSettings keeps what it parsed per path and trusts a file whose size and time look unchanged;
// reading every version through a fresh private copy means an edit is never missed.
class Parsed {
public:
    explicit Parsed(const std::string& bytes) {
        if (!m_scratch.isValid()) {
            return;
        }
        QFile copy(m_scratch.filePath(QStringLiteral("read.conf")));
        if (copy.open(QIODevice::WriteOnly) &&
            copy.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size())) {
            copy.close();
            m_settings.emplace(copy.fileName(), QSettings::IniFormat);
        }
    }
    // Null when no private copy could be made.
    QSettings* settings() { return m_settings ? &*m_settings : nullptr; }

private:
    QTemporaryDir m_scratch;
    std::optional<QSettings> m_settings;
};

} // namespace

std::filesystem::path OptionsFileBeside(const std::filesystem::path& patronFile) {
    return patronFile.parent_path() / "quillstorm.conf";
}

OptionsStore::OptionsStore(std::filesystem::path file) : m_file(std::move(file)) {}

OptionsStore::Loaded OptionsStore::load() {
    Loaded loaded;
    std::string bytes;
    bool missing = false;
    const Result opened = ReadWholeFile(m_file, bytes, missing);
    if (opened && missing) {
        return loaded;
    }
    if (!opened) {
        m_keepAsideFirst = true;
        loaded.problem = QStringLiteral("Le fichier de réglages ") + where(m_file) +
                         QStringLiteral(" n'a pu être lu (") + QString::fromStdString(opened.message()) +
                         QStringLiteral("): réglages par défaut.");
        return loaded;
    }
    Parsed parsed(bytes);
    if (parsed.settings() == nullptr) {
        loaded.problem = QStringLiteral("Le fichier de réglages ") + where(m_file) +
                         QStringLiteral(" n'a pu être lu (pas de dossier temporaire): réglages par défaut.");
        return loaded;
    }
    QSettings& settings = *parsed.settings();
    if (settings.status() != QSettings::NoError || !isText(bytes)) {
        m_keepAsideFirst = true;
        loaded.problem = QStringLiteral("Le fichier de réglages ") + where(m_file) +
                         QStringLiteral(" est mal formé: réglages par défaut.");
        return loaded;
    }
    Reader read(settings);
    Options& o = loaded.options;
    read.number(kButton, o.gestureButton, isGestureButton);
    read.names(kExcluded, o.excludedClasses);
    read.flag(kFullscreen, o.fullscreenPassThrough);
    read.flag(kHold, o.holdToDrag);
    read.number(kHoldMs, o.holdMs, [](int ms) { return ms >= Options::kHoldMsMin && ms <= Options::kHoldMsMax; });
    read.flag(kKernel, o.kernelCapture);
    read.flag(kKernelAsked, o.kernelCaptureAsked);
    read.flag(kTrail, o.trail);
    read.flag(kFeedback, o.feedback);
    if (!read.bad().isEmpty()) {
        m_keepAsideFirst = true;
        loaded.problem = QStringLiteral("Réglages illisibles dans ") + where(m_file) + QStringLiteral(" (") +
                         read.bad().join(QStringLiteral(", ")) + QStringLiteral("): valeurs par défaut.");
    }
    return loaded;
}

bool OptionsStore::save(const Options& options, QString& error) {
    // QSettings writes a file in place of its own; it writes into a private folder here and the
    // bytes then replace the real file in one rename.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = QStringLiteral("dossier temporaire impossible: ") + scratch.errorString();
        return false;
    }
    const QString draft = scratch.filePath(QStringLiteral("quillstorm.conf"));
    {
        QSettings out(draft, QSettings::IniFormat);
        std::string bytes;
        bool missing = false;
        if (!m_keepAsideFirst && ReadWholeFile(m_file, bytes, missing) && !missing) {
            Parsed old(bytes);
            if (old.settings() != nullptr) {
                for (const QString& key : old.settings()->allKeys()) {
                    out.setValue(key, old.settings()->value(key));
                }
            }
        }
        write(out, options);
        out.sync();
        if (out.status() != QSettings::NoError) {
            error = QStringLiteral("les réglages n'ont pu être mis en forme");
            return false;
        }
    }
    QFile written(draft);
    if (!written.open(QIODevice::ReadOnly)) {
        error = written.errorString();
        return false;
    }
    const QByteArray bytes = written.readAll();
    if (m_keepAsideFirst) {
        std::error_code ec;
        std::filesystem::path kept;
        if (std::filesystem::exists(m_file, ec)) {
            if (const Result aside = KeepAside(m_file, false, kept); !aside) {
                error = QStringLiteral("l'ancien fichier n'a pu être mis de côté: ") +
                        QString::fromStdString(aside.message());
                return false;
            }
        }
        m_keepAsideFirst = false;
    }
    const Result replaced =
        ReplaceFileAtomically(m_file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!replaced) {
        error = QString::fromStdString(replaced.message());
        return false;
    }
    return true;
}

} // namespace qs::ui
