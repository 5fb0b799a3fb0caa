#pragma once
// The operating system's registry (read access) and program launcher, as the about box needs
// them. A system without a registry answers every open with failure.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pixwright {

class SystemRegistry {
 public:
  using KeyHandle = std::uint64_t;

  static constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;
  static constexpr std::uint32_t kKeyAllAccess = 0x2003Fu;
  static constexpr std::uint32_t kRegSz = 1;
  static constexpr std::uint32_t kRegDword = 4;

  struct Value {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // as stored, at most the buffer size asked for
  };

  virtual ~SystemRegistry() = default;

  virtual std::optional<KeyHandle> OpenKey(std::uint32_t root, const QString& keyName,
                                           std::uint32_t access) = 0;
  // Fails when the value is missing or larger than bufferSize bytes.
  virtual std::optional<Value> QueryValue(KeyHandle key, const QString& valueName,
                                          std::size_t bufferSize) = 0;
  virtual void CloseKey(KeyHandle key) = 0;

  virtual bool FileExists(const QString& path) = 0;
  // Starts the program in a normal window with the focus; false when it cannot be started.
  virtual bool StartProgram(const QString& path) = 0;

  // The one for this system.
  static std::unique_ptr<SystemRegistry> Platform();
};

}  // namespace pixwright
