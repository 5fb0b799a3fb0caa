// The editor: one main window, optionally opening the list named on the command line.

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include "editor/UiServicesQt.h"
#include "editor/frmMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pixwright");

  QString listFile;
  QString screenshotFile;  // for checking the layout on a machine without a screen
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--screenshot" && i + 1 < args.size()) {
      screenshotFile = args[++i];
    } else if (listFile.isEmpty()) {
      listFile = QFileInfo(args[i]).absoluteFilePath();
    }
  }

  pixwright::QtUiServices ui;
  pixwright::frmMain window(ui);
  window.show();
  if (!listFile.isEmpty()) {
    // After the window is up, so that a message about the file has a window to sit on.
    QTimer::singleShot(0, &window, [&window, listFile] { window.OpenListFile(listFile); });
  }
  if (!screenshotFile.isEmpty()) {
    QTimer::singleShot(1500, &window, [&window, screenshotFile] {
      // One picture per tab page: NAME.png, NAME-2.png ... NAME-5.png.
      QString stem = screenshotFile;
      if (stem.endsWith(".png")) stem.chop(4);
      for (int tab = 1; tab <= 5; ++tab) {
        window.ShowTab(tab);
        window.grab().save(tab == 1 ? stem + ".png" : QString("%1-%2.png").arg(stem).arg(tab));
      }
      QApplication::quit();
    });
  }
  return app.exec();
}
