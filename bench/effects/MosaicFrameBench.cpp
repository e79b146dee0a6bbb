// One About-panel frame (2442 characters) must stay far below the 200 ms frame period, and
// ideally under 10 ms, so it never holds up the interface thread. The baseline only reads
// the 2442 cells of the work surface, to show what the printing itself costs.
#include "core/effects/Mosaic.h"
#include "ui/effects/MosaicAnimator.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QApplication>
#include <QFontDatabase>

#include <benchmark/benchmark.h>

namespace {

// The panel lives in main, after the application object and before its end.
qs::ui::PictureBox* g_panel = nullptr;

qs::ui::PictureBox& panel() {
    return *g_panel;
}

void preparePanel(qs::ui::PictureBox& box) {
    box.resize(qs::ui::twips(4950), qs::ui::twips(2880));
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/ocr-a/OCRA.ttf");
    QFont font;
    if (id >= 0) {
        font.setFamilies(QFontDatabase::applicationFontFamilies(id));
    }
    font.setPointSizeF(8.25);
    box.setTextFont(font);
    box.clear();
}

void BM_SampleCellsBaseline(benchmark::State& state) {
    qs::ui::MosaicAnimator anim(panel());
    anim.start(); // no event loop runs here: the frame timer never fires
    const QImage& surface = anim.workSurface();
    const auto grid = qs::MosaicGridFor(qs::kMosaicSurfaceWidthTwips, qs::kMosaicSurfaceHeightTwips);
    for (auto _ : state) {
        int sum = 0;
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                sum += qs::MosaicGreen(qGreen(surface.pixel(c * 5, r * 5)), false);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SampleCellsBaseline)->Unit(benchmark::kMicrosecond);

void BM_MosaicFrame(benchmark::State& state) {
    qs::ui::MosaicAnimator anim(panel());
    anim.start();
    for (auto _ : state) {
        anim.frame();
    }
    state.SetItemsProcessed(state.iterations() * 2442);
}
BENCHMARK(BM_MosaicFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    qs::ui::PictureBox box;
    preparePanel(box);
    g_panel = &box;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
