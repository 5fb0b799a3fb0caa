/*
 * Builds the about box and, on request, starts the system information program whose location it
 * looks up in a registry. Both constructors end in Build, which lays out the labels and connects
 * the buttons. A click on the System Info button goes to StartSysInfo, which calls GetKeyValue for
 * one or two keys and tries to start the program found. When nothing starts, the user gets a
 * message through ui_.
 */
#include "dialogs/frmAbout.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/FormHelpers.h"
#include "dialogs/ProgramVersion.h"
#include "dialogs/SystemRegistry.h"
#include "editor/UiServices.h"

namespace pixwright {

namespace {

constexpr std::size_t kValueBufferSize = 1024;

QPixmap ProgramIcon() {
  // Four tiles with an outlined quad, the program's subject in miniature.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QColor tiles[] = {QColor(96, 128, 64), QColor(160, 120, 72), QColor(120, 96, 160),
                          QColor(72, 140, 160)};
  // The column is i % 2 and the row i / 2, so i = 2 lands at x 0, y 16.
  for (int i = 0; i < 4; ++i) {
    painter.fillRect((i % 2) * 16, (i / 2) * 16, 16, 16, tiles[i]);
  }
  painter.setPen(QPen(Qt::red, 2));
  painter.drawRect(6, 6, 20, 20);
  return pixmap;
}

QLabel* Label(const QString& name, const QString& text, const QString& family, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font(family);
  // Without the named family installed, the hint makes Qt look for another typewriter-style font.
  font.setStyleHint(QFont::TypeWriter);
  label->setFont(font);
  return label;
}

}  // namespace

// The member order in the class matters here: ownRegistry_ is declared before registry_, so the
// object exists when the reference is bound to it.
frmAbout::frmAbout(UiServices& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), ownRegistry_(SystemRegistry::Platform()), registry_(*ownRegistry_) {
  Build();
}

frmAbout::frmAbout(UiServices& ui, SystemRegistry& registry, QWidget* parent)
    : QDialog(parent), ui_(ui), registry_(registry) {
  Build();
}

// Defined here, where SystemRegistry is a complete type, because the header just declares it and
// unique_ptr needs the full type to delete it.
frmAbout::~frmAbout() = default;

void frmAbout::Build() {
  setObjectName("frmAbout");
  const QString title = QString::fromLatin1(kProgramTitle);
  setWindowTitle("About " + title);

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName("picIcon");
  picIcon->setPixmap(ProgramIcon());

  auto* lblTitle = Label("lblTitle", title, "Courier New", this);
  auto* lblVersion =
      Label("lblVersion",
            QString("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
            "Terminal", this);
  auto* lblDescription = Label("lblDescription", "Are we getting there yet?", "Courier New", this);
  auto* lblName =
      Label("lblName", "Written for the modders of Sunkeep, with thanks.", "Courier New", this);

  auto* cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  auto* cmdSysInfo = new QPushButton("&System Info...", this);
  cmdSysInfo->setObjectName("cmdSysInfo");
  cmdSysInfo->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle);
  texts->addWidget(lblVersion);
  texts->addWidget(lblDescription);
  texts->addWidget(lblName);
  auto* top = new QHBoxLayout;
  top->addWidget(picIcon, 0, Qt::AlignTop);
  top->addLayout(texts);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdSysInfo);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  // Size first, then centre: CenterForm works from the size the window has when called.
  adjustSize();
  m_Code::CenterForm(*this);
}

void frmAbout::StartSysInfo() {
  const std::uint32_t root = SystemRegistry::kHkeyLocalMachine;
  QString path;
  if (GetKeyValue(root, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
    // A PATH that was read but fails to start leads straight to the message; the second key is
    // tried just when the first lookup fails.
    if (registry_.StartProgram(path)) return;
  } else if (GetKeyValue(root, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path)) {
    // This value is used as a folder, so the program name is appended and the file checked before
    // starting it.
    const QString program = path + "\\MSINFO32.EXE";
    if (registry_.FileExists(program) && registry_.StartProgram(program)) return;
  }
  ui_.Message(this, QString::fromLatin1(kProgramTitle), kUnavailableText, {UiServices::Button::Ok},
              UiServices::Icon::None);
}

// keyVal is emptied on both failure paths, and a key that was opened is closed on every path out.
bool frmAbout::GetKeyValue(std::uint32_t keyRoot, const QString& keyName, const QString& subKeyRef,
                           QString& keyVal) {
  const std::optional<SystemRegistry::KeyHandle> key =
      registry_.OpenKey(keyRoot, keyName, SystemRegistry::kKeyAllAccess);
  if (!key) {
    keyVal.clear();
    return false;
  }
  std::optional<SystemRegistry::Value> value =
      registry_.QueryValue(*key, subKeyRef, kValueBufferSize);
  // The limit is checked again on the result, so an oversized value counts as a failed read
  // whichever registry supplied it.
  if (!value || value->data.size() > kValueBufferSize) {
    keyVal.clear();
    registry_.CloseKey(*key);
    return false;
  }
  std::vector<std::uint8_t>& data = value->data;
  // A last zero is dropped whatever the type: a text's terminator, or a number's top byte.
  if (!data.empty() && data.back() == 0) data.pop_back();
  switch (value->type) {
    case SystemRegistry::kRegSz: {
      keyVal = QString::fromLocal8Bit(reinterpret_cast<const char*>(data.data()),
                                      static_cast<qsizetype>(data.size()));
      break;
    }
    case SystemRegistry::kRegDword: {
      // The top byte comes first.
      QString digits;
      // Stored bytes 78 56 34 12 are walked from the back and give &h12345678.
      for (auto it = data.rbegin(); it != data.rend(); ++it) {
        digits += QString::number(*it, 16).toUpper();
      }
      keyVal = "&h" + digits;
      break;
    }
    default:
      break;
  }
  registry_.CloseKey(*key);
  return true;
}

}  // namespace pixwright
