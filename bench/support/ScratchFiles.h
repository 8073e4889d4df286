// The files the window benchmarks write: a folder of their own for the run, and the remote
// script of typical lines they open, save and search.
#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <string>

namespace zolt::bench {

inline QTemporaryDir& ScratchDir() {
  static QTemporaryDir dir;
  return dir;
}

inline std::string ScratchPath(const std::string& name) {
  return ScratchDir().path().toStdString() + "/" + name;
}

// Writes the bytes as the named file of the scratch folder; its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A remote script in the INI layout, an event of eight lines every ten lines.
inline std::string TypicalIniScript(int lineCount) {
  std::string script = "[script]\r\n";
  for (int i = 0; i < lineCount; ++i) {
    script.append("n").append(std::to_string(i)).append("=");
    script.append(i % 10 == 0   ? "on 1:TEXT:*hello*:#lounge:{"
                  : i % 10 == 9 ? "}"
                                : "msg $chan Hello $nick, welcome to %room ; 12 /MSG");
    script.append("\r\n");
  }
  return script;
}

}  // namespace zolt::bench
