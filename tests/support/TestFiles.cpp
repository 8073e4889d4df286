#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zolt::test {

ScratchDir::ScratchDir() {
  EXPECT_TRUE(FDir.isValid());
}

std::string ScratchDir::Path(std::string_view name) const {
  return FDir.path().toStdString() + "/" + std::string(name);
}

std::string ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = Path(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string DataFile(std::string_view name) {
  return std::string(ZOLT_TEST_DATA) + "/" + std::string(name);
}

}  // namespace zolt::test
