// The fuzz harnesses: each takes any bytes, feeds them to one reader of the program and checks
// what must hold whatever the bytes. A harness returns normally when the program handled the
// input (an error carrying one of the program's messages counts as handled) and aborts the
// process when a check fails. libFuzzer drives them in the fuzz build; the replay test runs
// them over the corpora with the normal compiler.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zolt::fuzz {

struct TFuzzHarness {
  std::string_view Name;  // also the name of its corpus folders and of its fuzz target
  void (*Run)(std::string_view bytes);
};

// Every harness, in a fixed order.
std::span<const TFuzzHarness> FuzzHarnesses();
// nullptr when no harness has that name.
const TFuzzHarness* FindFuzzHarness(std::string_view name);

// The harnesses (one source file each).
void FuzzIniFile(std::string_view bytes);
void FuzzPlainScript(std::string_view bytes);
void FuzzSchemeFile(std::string_view bytes);
void FuzzPattern(std::string_view bytes);
void FuzzScanner(std::string_view bytes);
void FuzzLanguageServer(std::string_view bytes);

// Aborts with the text on stderr when the condition does not hold.
void Check(bool condition, std::string_view what);

// Runs a step that may fail with one of the program's errors; an error whose text fails
// isExpected aborts, as does any exception of another type. True when the step completed.
bool ExpectHandled(const std::function<void()>& step,
                   const std::function<bool(std::string_view)>& isExpected);

// The path of a file named name in a scratch folder of this process (on a memory file system
// where there is one: the readers need paths, and the writers flush to disk). The folder goes
// when the process ends.
std::string ScratchPath(std::string_view name);
// Writes bytes to that file and returns its path.
std::string WriteScratch(std::string_view name, std::string_view bytes);
std::string ReadScratch(const std::string& path);

}  // namespace zolt::fuzz
