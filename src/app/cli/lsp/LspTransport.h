// The base protocol of the language server: each message is a header of "Name: value" lines
// ending with an empty line, with the body's length in bytes as Content-Length, then the body,
// one JSON value in UTF-8.
#pragma once

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace zolt::lsp {

// A message's body, or why there is none: a header that could not be read.
struct TFrame {
  std::string Body;
  std::string Error;  // empty for a message read
};

class TMessageReader {
 public:
  // Longer lines, more lines and larger bodies are taken for garbage, not waited for.
  static constexpr std::size_t kMaxHeaderLine = 8192;
  static constexpr int kMaxHeaderLines = 64;
  static constexpr std::size_t kMaxBody = 256u << 20;

  explicit TMessageReader(std::istream& in);

  // The next message or header error, or nullopt once the input has ended (also inside a
  // message). After an error, reading goes on at the next "Content-Length:" in the input, so
  // one bad message costs the next ones nothing.
  std::optional<TFrame> Next();

 private:
  enum class TLine { Read, TooLong, End };
  TLine ReadLine(std::string& line);
  // Skips to just past the next "Content-Length:" (any letter case); false at the end.
  bool SkipToContentLength();
  std::optional<TFrame> ReadHeaderFrom(std::optional<std::string> firstLine);

  std::istream& FIn;
  bool FLost = false;  // an error came before: the input is not at a header's start
};

class TMessageWriter {
 public:
  explicit TMessageWriter(std::ostream& out);
  // Writes the framed message and flushes it; text that is no valid UTF-8 is written as U+FFFD.
  void Write(const nlohmann::json& message);

 private:
  std::ostream& FOut;
};

}  // namespace zolt::lsp
