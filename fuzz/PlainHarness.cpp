// Any bytes as a plain-layout script: read from the file as the editor loads it, saved back as
// SAVE writes it, and read again.
#include <string>

#include "FuzzHarness.h"
#include "scripts/ScriptCodec.h"

namespace zolt::fuzz {

void FuzzPlainScript(std::string_view bytes) {
  const std::string path = WriteScratch("script.txt", bytes);
  const TScriptLines lines = ReadPlainScript(path);
  Check(lines == SplitPlainText(bytes), "the file reads as its bytes split");
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  std::size_t characters = 0;
  for (const std::string& line : lines) {
    Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
          "a line holds no line end and no NUL");
    characters += line.size() + 1;
  }
  Check(characters <= text.size() + 1, "every line takes its bytes and one line end");

  // Written without the byte order mark, a first line that starts with one (after the file's
  // own) would read back without it, and is refused.
  const bool refused = !lines.empty() && lines[0].starts_with(kUtf8ByteOrderMark);
  const bool saved =
      ExpectHandled([&] { WritePlainScript(path, lines); },
                    [&](std::string_view error) {
                      return refused && error.find("byte order mark") != std::string_view::npos;
                    });
  Check(saved != refused, "only a first line starting with the mark is refused");
  if (!saved) return;
  Check(ReadScratch(path) == JoinPlainText(lines), "the saved file is the lines with CR LF");
  Check(ReadPlainScript(path) == lines, "a saved script reads back unchanged");
}

}  // namespace zolt::fuzz
