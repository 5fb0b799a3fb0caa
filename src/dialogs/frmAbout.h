#pragma once
// The about box: the program's title and version, and a way to the system information tool.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

namespace pixwright {

class SystemRegistry;
class UiServices;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kUnavailableText = "System Information Is Unavailable At This Time";

  // Uses this system's registry.
  explicit frmAbout(UiServices& ui, QWidget* parent = nullptr);
  // Uses the given registry, which must outlive the box.
  frmAbout(UiServices& ui, SystemRegistry& registry, QWidget* parent = nullptr);
  ~frmAbout() override;

  void StartSysInfo();
  // Reads value subKeyRef of key keyName under keyRoot into keyVal.
  bool GetKeyValue(std::uint32_t keyRoot, const QString& keyName, const QString& subKeyRef,
                   QString& keyVal);

 private:
  void Build();

  UiServices& ui_;
  std::unique_ptr<SystemRegistry> ownRegistry_;
  SystemRegistry& registry_;
};

}  // namespace pixwright
