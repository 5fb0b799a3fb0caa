// Repainting the bitmap view with thousands of outlines and their numbers, at several zooms.
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "controls/ucScrollPic.h"
#include "support/ui/TestBitmaps.h"

namespace {

using pixwright::ucScrollPic;

constexpr int kBitmapWidth = 256;
constexpr int kBitmapHeight = 8192;
constexpr int kOutlines = 5000;
constexpr QSize kViewport(800, 600);

QString BitmapFile() {
  static QTemporaryDir dir;
  static const QString path =
      pixwright::test::SaveTestBitmap(dir.filePath("tiles.bmp"), kBitmapWidth, kBitmapHeight);
  return path;
}

// Outlines as the host draws them: bitmap rectangles times the zoom, numbered at their centre.
void DrawOutlines(ucScrollPic& view) {
  const int z = view.ZoomFactor();
  for (int i = 0; i < kOutlines; ++i) {
    const int x = (i * 37) % (kBitmapWidth - 32);
    const int y = (i * 53) % (kBitmapHeight - 32);
    const int w = 8 + i % 24;
    const int h = 8 + (i / 7) % 24;
    view.DrawContour(x * z, y * z, (x + w) * z, (y + h) * z, 0x0000FF);
    view.PutText((x + w / 2) * z, (y + h / 2) * z, QString::number(i + 1), 0x0000FF);
  }
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::unique_ptr<ucScrollPic> MakeView(int zoom) {
  auto view = std::make_unique<ucScrollPic>();
  view->resize(kViewport);
  view->show();
  QApplication::processEvents();
  view->LoadOnePicture(BitmapFile());
  view->SetZoomFactor(zoom);
  return view;
}

// The visible part, scrolled to the middle of the bitmap, painted into an 800 x 600 image.
void BM_RepaintVisible(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  auto view = MakeView(zoom);
  DrawOutlines(*view);
  QImage target(kViewport, QImage::Format_RGB32);
  const QRect viewRect(QPoint(0, view->ImageHeight() / 2), kViewport);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.translate(-viewRect.topLeft());
    view->PaintView(painter, viewRect);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["overlays"] = static_cast<double>(view->OverlayCount());
  state.counters["peak_rss_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_RepaintVisible)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// The same through the image area widget itself, as a repaint on screen would run it.
void BM_RenderImageArea(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  auto view = MakeView(zoom);
  DrawOutlines(*view);
  auto* area = view->findChild<QWidget*>("Picture2");
  QImage target(kViewport, QImage::Format_RGB32);
  for (auto _ : state) {
    area->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["peak_rss_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_RenderImageArea)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// A repaint followed by the host drawing every outline and number again.
void BM_RefreshAndDrawOutlines(benchmark::State& state) {
  auto view = MakeView(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    view->RefreshPicture();
    DrawOutlines(*view);
  }
}
BENCHMARK(BM_RefreshAndDrawOutlines)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
