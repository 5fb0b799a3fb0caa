// Opening a list of the largest size the format's readers take, in the shown main window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>

#include "editor/UiServices.h"
#include "editor/frmMain.h"
#include "support/model/ListBuilder.h"

namespace {

using pixwright::UiServices;

// Nothing is asked while opening an unchanged list; anything else is answered as a cancel.
class QuietUi : public UiServices {
 public:
  std::optional<QString> OpenFile(QWidget*, const FileDialogOptions&) override { return {}; }
  std::optional<QString> SaveFile(QWidget*, const FileDialogOptions&) override { return {}; }
  // Keeps the text so that a failed open can be reported as the benchmark's error, and answers at
  // once so no dialog waits for a user.
  Button Message(QWidget*, const QString&, const QString& text, const std::vector<Button>&,
                 Icon) override {
    lastMessage = text;
    return Button::Cancel;
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
  void Beep() override {}
  void SetBusy(bool) override {}
  int ExecModal(QDialog&) override { return QDialog::Rejected; }
  QString ProgramFolder() const override { return {}; }
  QString lastMessage;
};

// Both files are put in dir, so the caller must keep dir alive for as long as the list is opened.
QString WriteLimitList(const QTemporaryDir& dir) {
  const QString bitmap = dir.filePath("tiles.bmp");
  // Eight square tiles of 256 pixels stacked downwards, 2048 rows in all, which matches the tile
  // numbers 0 to 7 used below.
  QImage image(256, 256 * 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  image.save(bitmap, "BMP");

  pixwright::ListBuilder b;
  b.BitMapName(bitmap.toStdString());
  for (int i = 0; i < 32767; ++i) {
    pixwright::ObjectTextureRecord r;
    r.tile = static_cast<std::int16_t>(i % 8);
    // Stays within 0 to 199, so it fits a byte and varies the corners from one texture to the
    // next.
    const auto x = static_cast<std::uint8_t>(i % 200);
    r.corners = {{{1, x, 1, x}, {255, 40, 1, x}, {255, 40, 255, 50}, {1, x, 255, 50}}};
    b.AddObjectTexture(r);
  }
  for (int i = 0; i < 32767; ++i) {
    b.AddSpriteTexture({static_cast<std::int16_t>(i % 8), 1, 2, 4095, 4095, -8, -16, 8, 0});
  }
  for (int i = 0; i < 8000; ++i) {
    b.AddSpriteSequence({i, -4, static_cast<std::int16_t>((4 * i) % 32767)});
  }
  // Three consecutive textures per group: the last group holds 5997, 5998 and 5999, well inside
  // the 32767 textures added above.
  for (int g = 0; g < 2000; ++g) {
    b.AddAnimGroup({static_cast<std::int16_t>(3 * g), static_cast<std::int16_t>(3 * g + 1),
                    static_cast<std::int16_t>(3 * g + 2)});
  }
  const QString list = dir.filePath("limit.skt");
  b.WriteTo(list.toStdString());
  return list;
}

// One window serves all passes. The first opens into a window without a list, while each later one
// also has to replace the list opened before it.
void BM_OpenLimitSizedList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString list = WriteLimitList(dir);
  QuietUi ui;
  pixwright::frmMain window(ui);
  window.show();
  // Handles the events of the first show and paint here, so they are not charged to the first
  // pass.
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (!window.OpenListFile(list)) {
      state.SkipWithError(ui.lastMessage.toStdString().c_str());
      break;
    }
    // Let the views take in the new rows and paint what is visible.
    QCoreApplication::processEvents();
  }
  state.counters["textures"] = window.Document().Textures().Count();
  state.counters["sprites"] = window.Document().Sprites().Count();
}
BENCHMARK(BM_OpenLimitSizedList)->Unit(benchmark::kMillisecond);

// The same list opened into a window that shows no list, as at start-up: nothing to empty.
void BM_OpenLimitSizedListIntoEmptyWindow(benchmark::State& state) {
  QTemporaryDir dir;
  const QString list = WriteLimitList(dir);
  QuietUi ui;
  pixwright::frmMain window(ui);
  window.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (!window.OpenListFile(list)) {
      state.SkipWithError(ui.lastMessage.toStdString().c_str());
      break;
    }
    QCoreApplication::processEvents();
    // Closing is not timed. Events are processed again before the clock resumes, so work left over
    // from the close does not run inside the next timed open.
    state.PauseTiming();
    window.mnuFileCloseList_Click();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLimitSizedListIntoEmptyWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin when constructed. A value
  // already set is kept, so the benchmark can also be run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created before the benchmarks run, because Qt widgets cannot be constructed without it.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
