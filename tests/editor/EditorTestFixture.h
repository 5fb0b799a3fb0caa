/*
 * Base class that gives an editor test its surroundings. SetUp makes the temporary folder the
 * program folder of the services, so the fixture files and what a window writes there lie together
 * and vanish with the fixture. The builders save a bitmap or prepare a small texture list. The
 * other helpers find children by object name, act on them or read their texts, and record a test
 * failure when a name is not found.
 */
#pragma once
// What the main window and insertion dialog tests share: a scratch folder, the scripted
// services, fixture files built in code, and helpers that act like a user.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdint>
#include <string>
#include <vector>

#include "core/RowTable.h"
#include "support/model/ListBuilder.h"
#include "support/ui/QtTestApp.h"
#include "support/ui/ScriptedUiServices.h"

namespace pixwright::test {

class EditorTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before it creates a widget, since Qt needs
  // its application object first.
  void SetUp() override {
    EnsureQtApplication();
    ASSERT_TRUE(dir_.isValid());
    ui_.SetProgramFolder(dir_.path());
  }

  // The name must be relative, as QTemporaryDir gives an empty string for an absolute path. No
  // file is created.
  QString Path(const QString& name) const { return dir_.filePath(name); }
  std::string StdPath(const QString& name) const { return Path(name).toStdString(); }

  // A plain bitmap of the given size.
  QString WriteBitmap(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    image.fill(QColor(90, 120, 200));
    const QString path = Path(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }

  // The corners go round the rectangle from (x1, y1). The number before a coordinate is 1 on the
  // low side and 255 on the high side: Quad(2, 10, 20, 30, 40) begins with {1, 10, 1, 20} and has
  // {255, 30, 255, 40} opposite.
  static ObjectTextureRecord Quad(std::int16_t tile, std::uint8_t x1, std::uint8_t y1,
                                  std::uint8_t x2, std::uint8_t y2) {
    ObjectTextureRecord r;
    r.tile = tile;
    r.corners = {{{1, x1, 1, y1}, {255, x2, 1, y1}, {255, x2, 255, y2}, {1, x1, 255, y2}}};
    return r;
  }

  // A list of three textures, two sprites, one animation of two and one sequence.
  ListBuilder SmallList(const QString& bitmap, const std::string& level = {}) {
    // The builder is returned unwritten, so a test can still change it, for instance its version,
    // before it calls WriteTo.
    ListBuilder b;
    b.BitMapName(bitmap.toStdString()).LevelFileName(level);
    b.AddObjectTexture(Quad(0, 0, 0, 63, 63))
        .AddObjectTexture(Quad(1, 64, 0, 127, 63))
        .AddObjectTexture(Quad(2, 10, 20, 30, 40));
    b.AddSpriteTexture({0, 5, 6, 1279, 1535, -1, -2, 3, 4})
        .AddSpriteTexture({1, 7, 8, 255, 255, 0, 0, 0, 0});
    b.AddAnimGroup({1, 2});
    b.AddSpriteSequence({42, -2, 0});
    return b;
  }

  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }

  template <class T = QWidget>
  static T* Child(QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    // Records the failure but still returns null, so callers have to check the pointer.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  static void Trigger(QObject& window, const char* actionName) {
    QAction* a = Child<QAction>(window, actionName);
    ASSERT_NE(a, nullptr);
    // A user cannot choose a disabled action, so the test fails here instead of triggering it.
    ASSERT_TRUE(a->isEnabled()) << actionName << " is disabled";
    a->trigger();
  }

  static void Click(QObject& root, const char* buttonName) {
    QPushButton* b = Child<QPushButton>(root, buttonName);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  }

  static QString LabelText(QObject& root, const char* name) {
    QLabel* l = Child<QLabel>(root, name);
    return l ? l->text() : QString();
  }

  // The texts of column 0 of a list view, top to bottom.
  static std::vector<std::string> Column(QObject& root, const char* view, int column = 0) {
    std::vector<std::string> texts;
    auto* v = Child<QTreeView>(root, view);
    if (v == nullptr) return texts;
    // Read from the model, so rows scrolled out of sight are included.
    QAbstractItemModel* m = v->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      texts.push_back(m->index(r, column).data().toString().toStdString());
    }
    return texts;
  }

  static int Rows(QObject& root, const char* view) {
    auto* v = Child<QTreeView>(root, view);
    // No model has -1 rows, so a missing view cannot pass for an empty one.
    return v ? v->model()->rowCount() : -1;
  }

  // The last message box the user saw.
  ScriptedUiServices::Call LastMessage() const {
    const auto messages = ui_.CallsOf("message");
    // Without a message an empty Call is returned, because back() on an empty vector is undefined.
    return messages.empty() ? ScriptedUiServices::Call{} : messages.back();
  }

  QTemporaryDir dir_;
  ScriptedUiServices ui_;
};

}  // namespace pixwright::test
