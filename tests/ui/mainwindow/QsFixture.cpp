#include "QsFixture.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace qs::test {

std::vector<HookPoint> polyline(const std::vector<HookPoint>& corners, int step) {
    std::vector<HookPoint> out;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const HookPoint a = corners[i];
        const HookPoint b = corners[i + 1];
        const int len = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        const int n = std::max(1, len / step);
        for (int k = 0; k < n; ++k) {
            out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
        }
    }
    out.push_back(corners.back());
    return out;
}

std::vector<HookPoint> lStroke() {
    return polyline({{100, 100}, {100, 300}, {300, 300}});
}

std::vector<HookPoint> zigzagStroke() {
    return polyline({{400, 100}, {100, 150}, {400, 200}, {100, 250}, {400, 300}});
}

Patron patronFrom(const std::string& name, const std::vector<HookPoint>& stroke, const std::string& action) {
    Drawing d;
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        d.x[i] = static_cast<float>(stroke[i].x);
        d.y[i] = static_cast<float>(stroke[i].y);
    }
    d.count = static_cast<std::int16_t>(stroke.size());
    NormaliseDrawing(d, nullptr);
    Patron p;
    p.name = name;
    p.x.assign(d.x.begin(), d.x.end());
    p.y.assign(d.y.begin(), d.y.end());
    p.pointCount = d.count;
    p.action = action;
    return p;
}

PatronTable tableOf(const std::vector<Patron>& patrons) {
    PatronTable t;
    for (std::size_t i = 0; i < patrons.size(); ++i) {
        ui::slotAt(t, static_cast<int>(i)) = patrons[i];
    }
    t.PatronCount = static_cast<std::uint8_t>(patrons.size());
    return t;
}

PatronTable manyPatrons(int n) {
    std::vector<Patron> ps;
    for (int i = 1; i <= n; ++i) {
        ps.push_back(patronFrom("P" + std::to_string(i), polyline({{0, 0}, {100 + 10 * i, 60}})));
    }
    return tableOf(ps);
}

QsFixture::QsFixture() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("qs-mainwindow-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    file = dir / "quillstorm.AI";
    const std::filesystem::path font("/usr/share/fonts/truetype/ocr-a/OCRA.ttf");
    if (std::filesystem::exists(font)) {
        std::filesystem::copy_file(font, dir / "OCRAEXT.TTF");
    }
    fontFolder = QString::fromStdString(dir.string());
}

QsFixture::~QsFixture() {
    w.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void QsFixture::writeFile(const PatronTable& table, double posX, double posY) {
    ASSERT_TRUE(WritePatronFile(file, table, posX, posY).ok);
}

ui::QS& QsFixture::make() {
    w = std::make_unique<ui::QS>(
        ui::QsServices{hook, dialogs, clock, file, fontFolder, captureFirst, applicationAmong, rescueFolder});
    parts.window = w.get();
    w->attach(parts.parts());
    QObject::connect(w.get(), &ui::QS::actionRecognised, w.get(),
                     [this](const std::string& action, const Patron* p, const std::string& application) {
                         actionsRun.push_back(action + (p != nullptr ? " @" + p->name : " @none") +
                                              (application.empty() ? "" : " in " + application));
                     });
    QObject::connect(w.get(), &ui::QS::unloaded, w.get(), [this] { ended = true; });
    return *w;
}

ui::QS& QsFixture::start(bool showAfterwards) {
    make();
    w->Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.unexpected, 0) << (dialogs.asked.empty() ? "" : dialogs.asked.back().text);
    if (showAfterwards) {
        w->show();
    }
    seamLog.clear();
    hook.clearTranscript();
    return *w;
}

ui::PatronListView* QsFixture::LV() const {
    return control<ui::PatronListView>("LV");
}

ui::Label* QsFixture::label(const std::string& name) const {
    return control<ui::Label>(name);
}

ui::PictureBox* QsFixture::box(const std::string& name) const {
    return control<ui::PictureBox>(name);
}

ui::Outline* QsFixture::outline(const std::string& name) const {
    return control<ui::Outline>(name);
}

PatronTable QsFixture::fileTable() {
    PatronTable t;
    LoadPatronFile(file, t);
    return t;
}

void QsFixture::mouseMove(QWidget* target, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent ev(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &ev);
}

void QsFixture::mouseButton(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent ev(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &ev);
}

QRgb QsFixture::pixel(const ui::PictureBox& box, int x, int y) {
    const QImage& img = box.image();
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr)) & 0xFFFFFF;
}

} // namespace qs::test
