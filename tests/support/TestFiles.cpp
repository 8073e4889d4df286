/*
 * Backs the scratch-folder and byte helpers: writes use a binary, truncating stream so files hold
 * exactly the given bytes; reads fall back to "" when the platform reader returns nothing.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileIO.h"

namespace zolt::test {

ScratchDir::ScratchDir() {
  // A folder that could not be made fails the test without stopping it.
  EXPECT_TRUE(FDir.isValid());
}

std::string ScratchDir::Path(std::string_view name) const {
  return FDir.path().toStdString() + "/" + std::string(name);
}

std::string ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = Path(name);
  WriteBytes(path, bytes);
  return path;
}

std::string ReadBytes(const std::string& path) {
  return ReadWholeFile(path).value_or("");
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DataFile(std::string_view name) {
  return std::string(ZOLT_TEST_DATA) + "/" + std::string(name);
}

}  // namespace zolt::test
