/*
 * Reads and writes the framed messages of the base protocol. Next begins each read: after an error
 * it first calls SkipToContentLength to find the next header. ReadHeaderFrom then reads header
 * lines through ReadLine, takes the Content-Length and reads that many body bytes. FLost is set
 * before every read and cleared only once a whole body has arrived, so any header error or limit
 * hit makes the following call resynchronize. TMessageWriter frames one JSON value per call.
 */
#include "LspTransport.h"

#include <charconv>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace zolt::lsp {
namespace {

// Written in lower case because IsContentLength compares it with the name lowered letter by
// letter, so "CONTENT-LENGTH" matches too.
constexpr std::string_view kContentLength = "content-length";

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Only spaces and tabs are trimmed, as header values allow.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

bool IsContentLength(std::string_view name) {
  if (name.size() != kContentLength.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (AsciiLower(name[i]) != kContentLength[i]) return false;
  }
  return true;
}

// A decimal number and nothing else.
std::optional<std::size_t> ParsedLength(std::string_view value) {
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // from_chars accepts no sign or leading space, and the end check refuses trailing text: "12"
  // gives 12, while "12 x", "-1" and "" give nullopt, as does a number too large for size_t
  // (result_out_of_range).
  if (value.empty() || error != std::errc() || end != value.data() + value.size())
    return std::nullopt;
  return length;
}

TFrame HeaderError(std::string message) {
  // The body stays empty and the message goes in Error, which is how a caller tells an error from
  // a message.
  return {{}, "Malformed message header: " + std::move(message)};
}

// A header line quoted in an error, cut to a readable length.
std::string Quoted(std::string_view line) {
  // A 100-byte line shows its first 80 bytes followed by "...".
  constexpr std::size_t kShown = 80;
  return "\"" + std::string(line.substr(0, kShown)) + (line.size() > kShown ? "...\"" : "\"");
}

}  // namespace

TMessageReader::TMessageReader(std::istream& in) : FIn(in) {}

TMessageReader::TLine TMessageReader::ReadLine(std::string& line) {
  line.clear();
  // Reads the stream buffer a byte at a time, so reading stops right after the '\n' and no body
  // byte is consumed.
  std::streambuf& input = *FIn.rdbuf();
  for (;;) {
    const int c = input.sbumpc();
    if (c == std::char_traits<char>::eof()) return TLine::End;
    if (c == '\n') break;
    // Checked before appending, so a line of exactly kMaxHeaderLine bytes is accepted; a longer
    // line is left partly unread, and FLost makes the next call skip past it.
    if (line.size() == kMaxHeaderLine) return TLine::TooLong;
    line += static_cast<char>(c);
  }
  // Lines may end in CRLF or in a bare LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return TLine::Read;
}

bool TMessageReader::SkipToContentLength() {
  constexpr std::string_view kWanted = "content-length:";
  std::streambuf& input = *FIn.rdbuf();
  // "c" stands only first in the word, so a mismatch starts the match again at this character.
  std::size_t matched = 0;
  while (matched < kWanted.size()) {
    const int c = input.sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    const char lower = AsciiLower(static_cast<char>(c));
    matched = lower == kWanted[matched] ? matched + 1 : (lower == kWanted[0] ? 1 : 0);
  }
  return true;
}

std::optional<TFrame> TMessageReader::Next() {
  std::optional<std::string> first;
  if (FLost) {
    if (!SkipToContentLength()) return std::nullopt;
    first.emplace();
    // The rest of the found line is read and the name put back, so "xxContent-Length: 12" becomes
    // "Content-Length: 12" and is parsed as an ordinary header line.
    if (ReadLine(*first) == TLine::End) return std::nullopt;
    first->insert(0, "Content-Length:");
  }
  // Until a body is read whole, the input is taken to be anywhere.
  FLost = true;
  return ReadHeaderFrom(std::move(first));
}

std::optional<TFrame> TMessageReader::ReadHeaderFrom(std::optional<std::string> firstLine) {
  std::optional<std::size_t> length;
  std::string line;
  // The count is of lines already taken: the first non-empty line after kMaxHeaderLines of them is
  // an error.
  for (int count = 0;; ++count) {
    if (firstLine) {
      line = std::move(*firstLine);
      firstLine.reset();
    } else {
      switch (ReadLine(line)) {
        case TLine::End:
          return std::nullopt;
        case TLine::TooLong:
          return HeaderError("a line longer than " + std::to_string(kMaxHeaderLine) + " bytes");
        case TLine::Read:
          break;
      }
    }
    // An empty line ends the header; if it comes first, the result is the "no Content-Length"
    // error.
    if (line.empty()) break;
    if (count == kMaxHeaderLines)
      return HeaderError("more than " + std::to_string(kMaxHeaderLines) + " lines");
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return HeaderError("no \"Name: value\" in " + Quoted(line));
    // Other headers such as Content-Type are passed over.
    if (!IsContentLength(Trimmed(std::string_view(line).substr(0, colon)))) continue;
    const std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
    // A later Content-Length replaces an earlier one.
    length = ParsedLength(value);
    if (!length) return HeaderError("Content-Length " + Quoted(value) + " is no number");
  }
  if (!length) return HeaderError("no Content-Length");
  // Checked before the resize, so a huge stated length allocates nothing.
  if (*length > kMaxBody)
    return HeaderError("Content-Length " + std::to_string(*length) + " is over the limit of " +
                       std::to_string(kMaxBody) + " bytes");
  TFrame frame;
  frame.Body.resize(*length);
  const auto wanted = static_cast<std::streamsize>(*length);
  // A short read means the input ended inside the body, which counts as the end of the input.
  if (FIn.rdbuf()->sgetn(frame.Body.data(), wanted) < wanted) return std::nullopt;
  FLost = false;
  return frame;
}

TMessageWriter::TMessageWriter(std::ostream& out) : FOut(out) {}

void TMessageWriter::Write(const nlohmann::json& message) {
  // Compact output with ensure_ascii off, so non-ASCII text stays raw UTF-8; the Content-Length
  // below is its size in bytes.
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  FOut << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  FOut.flush();
}

}  // namespace zolt::lsp
