#include "dialogs/SystemRegistry.h"

#include <QFileInfo>
#include <QProcess>

namespace pixwright {

namespace {

// This system keeps no registry: every key fails to open, so the about box reports the
// system information tool as unavailable. Files and programs are the real ones.
class NoRegistry : public SystemRegistry {
 public:
  std::optional<KeyHandle> OpenKey(std::uint32_t, const QString&, std::uint32_t) override {
    return std::nullopt;
  }
  std::optional<Value> QueryValue(KeyHandle, const QString&, std::size_t) override {
    return std::nullopt;
  }
  void CloseKey(KeyHandle) override {}
  bool FileExists(const QString& path) override { return QFileInfo(path).isFile(); }
  bool StartProgram(const QString& path) override { return QProcess::startDetached(path, {}); }
};

}  // namespace

std::unique_ptr<SystemRegistry> SystemRegistry::Platform() {
  return std::make_unique<NoRegistry>();
}

}  // namespace pixwright
