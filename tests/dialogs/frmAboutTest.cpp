/*
 * Tests the about box against a registry kept in memory and scripted message boxes, so the search
 * for the system information tool touches no real registry and starts no program. A test fills the
 * registry, PressSysInfo clicks the button, and the outcome is read from the recorded messages and
 * the list of started programs. A parameterised suite calls GetKeyValue directly to check how
 * stored bytes become text. Several tests also require that no key handle is left open.
 */
#include "dialogs/frmAbout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>
#include <set>

#include "dialogs/SystemRegistry.h"
#include "support/ui/QtTestApp.h"
#include "support/ui/ScriptedUiServices.h"

namespace pixwright {
namespace {

const QString kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QString kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// A registry string can be stored with or without its closing zero; the flag decides whether one
// is appended.
std::vector<std::uint8_t> Bytes(const std::string& text, bool terminated) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (terminated) bytes.push_back(0);
  return bytes;
}

// Handles count up from 1. OpenKey adds an entry to open_ and CloseKey takes it away, so OpenKeys
// gives 0 again only when the opened handles were closed.
class FakeRegistry : public SystemRegistry {
 public:
  void Set(const QString& key, const QString& value, std::uint32_t type,
           std::vector<std::uint8_t> data) {
    keys_[key][value] = Value{type, std::move(data)};
  }
  // Indexing alone creates the key without values, so it can be opened while the lookup of a value
  // in it fails.
  void AddKey(const QString& key) { keys_[key]; }

  std::optional<KeyHandle> OpenKey(std::uint32_t root, const QString& keyName,
                                   std::uint32_t access) override {
    // A caller that asks for another root or access mask gets the same answer as for a missing
    // key.
    if (root != kHkeyLocalMachine || access != kKeyAllAccess) return std::nullopt;
    if (!keys_.contains(keyName)) return std::nullopt;
    const KeyHandle handle = nextHandle_++;
    open_[handle] = keyName;
    return handle;
  }
  std::optional<Value> QueryValue(KeyHandle key, const QString& valueName,
                                  std::size_t bufferSize) override {
    // Both lookups throw for a handle that is not open, so its use cannot be mistaken for a
    // missing value.
    const auto& values = keys_.at(open_.at(key));
    const auto found = values.find(valueName);
    // Data larger than the caller's buffer counts as unreadable, like a missing value; data of
    // exactly the buffer's size still fits.
    if (found == values.end() || found->second.data.size() > bufferSize) return std::nullopt;
    return found->second;
  }
  void CloseKey(KeyHandle key) override { open_.erase(key); }
  bool FileExists(const QString& path) override { return files.contains(path); }
  bool StartProgram(const QString& path) override {
    // Recorded even when startWorks is false, so a failed start can be told from one that was not
    // tried.
    started.push_back(path);
    return startWorks;
  }

  std::size_t OpenKeys() const { return open_.size(); }

  std::set<QString> files;
  std::vector<QString> started;
  bool startWorks = true;

 private:
  std::map<QString, std::map<QString, Value>> keys_;
  std::map<KeyHandle, QString> open_;
  KeyHandle nextHandle_ = 1;
};

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureQtApplication(); }

  // Presses "&System Info..." like a user and returns the messages shown.
  std::vector<ScriptedUiServices::Call> PressSysInfo(frmAbout& box, int expectedMessages) {
    // Queued before the click, because the messages are asked for while mouseClick runs. A message
    // too many fails as unscripted, and one too few leaves an answer unused.
    for (int i = 0; i < expectedMessages; ++i) ui_.QueueMessage(UiServices::Button::Ok);
    box.show();
    QTest::mouseClick(box.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
    EXPECT_TRUE(ui_.AllAnswersUsed());
    // Holds the messages since the fixture was built, not just those of this press.
    return ui_.CallsOf("message");
  }

  ScriptedUiServices ui_;
  FakeRegistry registry_;
};

TEST_F(AboutTest, ShowsTitleVersionAndCaptions) {
  frmAbout box(ui_, registry_);
  EXPECT_EQ(box.windowTitle(), "About Pixwright");
  const std::pair<const char*, const char*> labels[] = {
      {"lblTitle", "Pixwright"},
      {"lblVersion", "Version 1.6.0"},
      {"lblDescription", "Are we getting there yet?"}};
  for (const auto& [name, text] : labels) {
    auto* label = box.findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), text);
  }
  EXPECT_EQ(box.findChild<QLabel*>("lblTitle")->font().family(), "Courier New");
  EXPECT_EQ(box.findChild<QLabel*>("lblVersion")->font().family(), "Terminal");
  EXPECT_FALSE(box.findChild<QLabel*>("lblName")->text().isEmpty());
  EXPECT_FALSE(box.findChild<QLabel*>("picIcon")->pixmap().isNull());
  EXPECT_EQ(box.findChild<QPushButton*>("cmdSysInfo")->text(), "&System Info...");
  box.show();
  QTest::mouseClick(box.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(AboutTest, WithoutARegistryTheToolIsUnavailable) {
  frmAbout box(ui_);
  const auto messages = PressSysInfo(box, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "System Information Is Unavailable At This Time");
  EXPECT_EQ(messages[0].buttons, std::vector<UiServices::Button>{UiServices::Button::Ok});
}

TEST_F(AboutTest, StartsTheToolNamedByThePathValue) {
  // The set of existing files stays empty: the path from PATH is started although FileExists would
  // answer false for it.
  registry_.Set(kMsinfoKey, "PATH", SystemRegistry::kRegSz, Bytes("C:\\Tools\\msinfo32.exe", true));
  frmAbout box(ui_, registry_);
  EXPECT_TRUE(PressSysInfo(box, 0).empty());
  EXPECT_EQ(registry_.started, std::vector<QString>{"C:\\Tools\\msinfo32.exe"});
  EXPECT_EQ(registry_.OpenKeys(), 0u);
}

TEST_F(AboutTest, FallsBackToTheSharedToolsFolderWhenTheToolIsThere) {
  // With no PATH value, this folder is joined with MSINFO32.EXE to give the path that is looked up
  // and then started.
  registry_.Set(kLocationKey, "MSINFO", SystemRegistry::kRegSz, Bytes("C:\\Shared", true));
  registry_.files.insert("C:\\Shared\\MSINFO32.EXE");
  frmAbout box(ui_, registry_);
  EXPECT_TRUE(PressSysInfo(box, 0).empty());
  EXPECT_EQ(registry_.started, std::vector<QString>{"C:\\Shared\\MSINFO32.EXE"});
}

TEST_F(AboutTest, AMissingToolOrAFailedStartIsReported) {
  registry_.Set(kLocationKey, "MSINFO", SystemRegistry::kRegSz, Bytes("C:\\Shared", true));
  // The folder is known but the file is not there, so the message comes without a start being
  // tried.
  frmAbout missing(ui_, registry_);
  EXPECT_EQ(PressSysInfo(missing, 1).size(), 1u);
  EXPECT_TRUE(registry_.started.empty());

  registry_.Set(kMsinfoKey, "PATH", SystemRegistry::kRegSz, Bytes("C:\\gone.exe", true));
  registry_.startWorks = false;
  frmAbout failing(ui_, registry_);
  const auto messages = PressSysInfo(failing, 1);
  // Two, because the log still holds the message of the first box; index 1 is the new one.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "System Information Is Unavailable At This Time");
}

struct KeyValueCase {
  const char* name;
  std::uint32_t type;
  std::vector<std::uint8_t> data;
  // Chooses the key as well as the expected answer: true reads "Key", which holds the value, and
  // false reads "Empty", which exists without it.
  bool result;
  const char* expected;
};

class KeyValues : public AboutTest, public ::testing::WithParamInterface<KeyValueCase> {};

TEST_P(KeyValues, AreReadByType) {
  const KeyValueCase c = GetParam();
  registry_.Set("Key", "Value", c.type, c.data);
  registry_.AddKey("Empty");
  frmAbout box(ui_, registry_);
  // Text that is not empty shows whether the call wrote to it: an unhandled type must keep it, a
  // missing value must clear it.
  QString keyVal = "before";
  const bool found = box.GetKeyValue(SystemRegistry::kHkeyLocalMachine, c.result ? "Key" : "Empty",
                                     "Value", keyVal);
  EXPECT_EQ(found, c.result);
  EXPECT_EQ(keyVal, c.expected);
  EXPECT_EQ(registry_.OpenKeys(), 0u);
}

// The number cases traced: 0A 00 B1 01 is read from the end as 1, B1, 0, A and gives &h1B10A. 10
// 02 00 00 loses its last byte, then 0, 2, 10 give &h0210.
INSTANTIATE_TEST_SUITE_P(
    Registry, KeyValues,
    ::testing::Values(KeyValueCase{"TextWithItsZero", 1, Bytes("C:\\Win", true), true, "C:\\Win"},
                      KeyValueCase{"TextWithoutZero", 1, Bytes("C:\\Win", false), true, "C:\\Win"},
                      // Bytes from last to first, each without a leading zero.
                      KeyValueCase{"Number", 4, {0x0A, 0x00, 0xB1, 0x01}, true, "&h1B10A"},
                      // A last zero byte is dropped before the digits are taken.
                      KeyValueCase{
                          "NumberWithZeroTop", 4, {0x10, 0x02, 0x00, 0x00}, true, "&h0210"},
                      KeyValueCase{"OtherTypeLeavesTheText", 3, {1, 2, 3}, true, "before"},
                      KeyValueCase{"MissingValue", 1, Bytes("x", true), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutTest, KeyValueFailures) {
  // One byte more than 1024. FakeRegistry refuses it only if the buffer size that GetKeyValue
  // passes is smaller than 1025.
  registry_.Set("Key", "Big", SystemRegistry::kRegSz, std::vector<std::uint8_t>(1025, 'a'));
  frmAbout box(ui_, registry_);
  QString keyVal = "before";
  EXPECT_FALSE(box.GetKeyValue(SystemRegistry::kHkeyLocalMachine, "NoSuchKey", "Big", keyVal));
  EXPECT_TRUE(keyVal.isEmpty());
  // Filled again because the failed call above cleared it; otherwise the next check would prove
  // nothing.
  keyVal = "before";
  EXPECT_FALSE(box.GetKeyValue(SystemRegistry::kHkeyLocalMachine, "Key", "Big", keyVal));
  EXPECT_TRUE(keyVal.isEmpty());
  EXPECT_EQ(registry_.OpenKeys(), 0u);
}

}  // namespace
}  // namespace pixwright
