// INI access, catalogue and codec on large inputs: reading all keys of a script must grow
// linearly with the file, and stay close to the cost of merely reading its bytes.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <array>
#include <fstream>

#include "platform/AnsiBytes.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptDocument.h"

namespace zolt {
namespace {

QTemporaryDir& Scratch() {
  static QTemporaryDir dir;
  return dir;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = Scratch().path().toStdString() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A remote script of n typical lines in section [script], after a few other sections.
std::string ScriptFile(int lines) {
  static std::map<int, std::string> made;
  if (auto found = made.find(lines); found != made.end()) return found->second;
  std::string bytes = "[settings]\r\nfont=Courier\r\n[script]\r\n";
  for (int i = 0; i < lines; ++i) {
    bytes += "n" + std::to_string(i) + "=";
    bytes += (i % 5 == 0)   ? "on 1:TEXT:*hello*:#:{"
             : (i % 5 == 4) ? "}"
                            : "  msg $chan Hi $nick, welcome to %channel";
    bytes += "\r\n";
  }
  return made[lines] = WriteFile("script" + std::to_string(lines) + ".ini", bytes);
}

void BM_ReadFileBytesOnly(benchmark::State& state) {
  const std::string path = ScriptFile(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadWholeFile(path));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFileBytesOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

void BM_IniOpenAndReadEveryScriptKey(benchmark::State& state) {
  const std::string path = ScriptFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const TIniFile ini(path);
    benchmark::DoNotOptimize(ReadIniScript(ini, "script"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniOpenAndReadEveryScriptKey)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

void BM_LoadIniScriptWithIndentation(benchmark::State& state) {
  const std::string path = ScriptFile(100000);
  for (auto _ : state) {
    TScriptLines lines = ReadIndentedIniScript(TIniFile(path), "script");
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_LoadIniScriptWithIndentation)->Unit(benchmark::kMillisecond);

void BM_SaveIniScriptAtomically(benchmark::State& state) {
  const std::string source = ScriptFile(100000);
  const TScriptLines lines = ReadIniScript(TIniFile(source), "script");
  const std::string path = WriteFile("save.ini", *ReadWholeFile(source));
  for (auto _ : state) {
    TIniFile ini(path);
    WriteIniScript(ini, "script", lines);
  }
}
BENCHMARK(BM_SaveIniScriptAtomically)->Unit(benchmark::kMillisecond);

void BM_ReadScriptCatalogue(benchmark::State& state) {
  std::string bytes;
  for (const char* section : {"afiles", "pfiles", "rfiles"}) {
    bytes += std::string("[") + section + "]\r\n";
    for (int i = 0; i < state.range(0); ++i) {
      bytes += "n" + std::to_string(i) + "=scripts\\file" + std::to_string(i) + ".ini\r\n";
    }
  }
  const std::string path = WriteFile("zolt.ini", bytes);
  for (auto _ : state) {
    const TIniFile ini(path);
    benchmark::DoNotOptimize(ReadScriptCatalogue(ini, "/client/"));
  }
}
BENCHMARK(BM_ReadScriptCatalogue)->Arg(10000)->Unit(benchmark::kMillisecond);

// A file of many one-line sections, read as "zoltscript cat FILE SECTION" reads the last one:
// the time must grow with the file, whatever its line ends (range 1: 0 CR LF, 1 LF, 2 CR).
void BM_CatFromManySections(benchmark::State& state) {
  const auto sections = static_cast<int>(state.range(0));
  const std::string_view lineEnd = std::array{"\r\n", "\n", "\r"}[state.range(1)];
  std::string bytes;
  for (int i = 0; i < sections; ++i) {
    bytes.append("[s").append(std::to_string(i)).append("]").append(lineEnd);
    bytes.append("n0=echo ").append(std::to_string(i)).append(lineEnd);
  }
  const std::string path = WriteFile("sections.ini", bytes);
  const std::string last = "s" + std::to_string(sections - 1);
  for (auto _ : state) {
    const TIniFile ini(path);
    benchmark::DoNotOptimize(ReadIniScriptViews(ini, last));
  }
  state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_CatFromManySections)
    ->ArgsProduct({{50000, 400000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The same 100,000-line script opened as the window opens it, in Windows-1252 and in UTF-8
// (with and without the byte order mark), in both layouts: deciding the encoding must keep a
// UTF-8 script within 1.5 times the ANSI one (range 0: 0 ANSI, 1 UTF-8, 2 UTF-8 with the mark;
// range 1: 0 INI layout, 1 plain).
void BM_LoadScriptDocument(benchmark::State& state) {
  const int encoding = static_cast<int>(state.range(0));
  const bool plain = state.range(1) == 1;
  std::string ansi = plain ? "" : "[settings]\r\nfont=Courier\r\n[script]\r\n";
  for (int i = 0; i < 100000; ++i) {
    if (!plain) ansi += "n" + std::to_string(i) + "=";
    ansi += (i % 5 == 0)   ? "on 1:TEXT:*h\xE9llo*:#caf\xE9:{"
            : (i % 5 == 4) ? "}"
                           : "  msg $chan H\xE9 $nick, welcome to %channel \xA9 2024";
    ansi += "\r\n";
  }
  const std::string bytes = encoding == 0   ? ansi
                            : encoding == 1 ? AnsiToUtf8(ansi)
                                            : "\xEF\xBB\xBF" + AnsiToUtf8(ansi);
  const std::string path = WriteFile(plain ? "document.txt" : "document.ini", bytes);
  for (auto _ : state) {
    TScriptDocument document({path, plain, "script"});
    benchmark::DoNotOptimize(document.Load());
  }
  state.SetLabel(
      std::string(EncodingName(encoding == 0 ? TTextEncoding::Ansi : TTextEncoding::Utf8)) +
      (encoding == 2 ? " with the mark" : "") + (plain ? ", plain" : ", INI"));
}
BENCHMARK(BM_LoadScriptDocument)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

BENCHMARK_MAIN();
