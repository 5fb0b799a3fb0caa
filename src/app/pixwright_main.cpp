#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Pixwright");
  window.resize(1030, 702);
  window.show();
  return app.exec();
}
