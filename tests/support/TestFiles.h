// Scratch folders and byte-exact file helpers for tests.
#pragma once

#include <QTemporaryDir>
#include <string>
#include <string_view>

namespace zolt::test {

class ScratchDir {
 public:
  ScratchDir();
  // The path of name inside the folder (not created).
  std::string Path(std::string_view name) const;
  // Writes bytes to name and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  QTemporaryDir FDir;
};

// The file's bytes; "" when it is missing or cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// The path of a file kept with the tests, relative to tests/data.
std::string DataFile(std::string_view name);

}  // namespace zolt::test
