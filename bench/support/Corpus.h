// A client folder of about 50 MB (INI-layout remote scripts and plain alias files), written
// once per run by the grep benchmarks' corpus generator, whose path the target passes in
// ZOLT_MAKE_CORPUS: every benchmark over a large catalogue measures the same kind of folder.
#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace zolt::bench {

inline const std::string& CorpusMainIni() {
  static QTemporaryDir dir;
  static const std::string mainIni = [] {
    const std::string folder = dir.path().toStdString();
    const std::string command = std::string("'") + ZOLT_MAKE_CORPUS + "' '" + folder + "' 50";
    if (std::system(command.c_str()) != 0) std::abort();
    return folder + "/zolt.ini";
  }();
  return mainIni;
}

}  // namespace zolt::bench
