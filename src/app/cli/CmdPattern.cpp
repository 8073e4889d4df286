// "zoltscript compile" and "zoltscript match": the pattern language on its own, for tests and
// for trying a term before searching with it.
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "grep/PatternMatch.h"

namespace zolt::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::string ToHex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0x0F];
  }
  return hex;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigitValue(hex[i]);
    const int low = HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  if (bytes.size() * 2 != hex.size()) throw CliError("Invalid hexadecimal pattern");
  return bytes;
}

int Compile(const Arguments& args) {
  args.ExpectOperands(1, 1);
  WriteOut(ToHex(CompilePattern(args.Operands()[0])) + "\n");
  return 0;
}

int Match(const Arguments& args) {
  const std::string* hex = args.Value("--compiled");
  const std::size_t terms = hex != nullptr ? 0 : 1;
  args.ExpectOperands(terms, terms);
  const TPattern pattern(hex != nullptr ? FromHex(*hex) : CompilePattern(args.Operands()[0]),
                         TTextEncoding::Ansi);
  const int from = args.Has("-i") ? -1 : 1;
  for (const std::string& line : ReadStdinLines()) {
    int position = from;
    try {
      const int result = FindPattern(line, pattern, position);
      WriteOut(std::to_string(result) + " " + std::to_string(position) + "\n");
    } catch (const std::runtime_error& error) {
      WriteOut(std::string(error.what()) + "\n");
    }
  }
  return 0;
}

}  // namespace

const Command kCompileCommand = {
    "compile",
    "compile TERM         the compiled pattern of a search term\n"
    "Prints the compiled bytes as lowercase hex (an empty line for the empty pattern).",
    Compile,
    {},
    {}};

const Command kMatchCommand = {
    "match",
    "match [-i] TERM | match [-i] --compiled HEX   match every stdin line\n"
    "Per line: the match's length and position as FindPattern gives them from position 1\n"
    "(-1 with -i, ignoring letter case), or \"Invalid pattern!\". --compiled takes the compiled\n"
    "pattern as hex instead of a term.",
    Match,
    {"-i"},
    {"--compiled"}};

}  // namespace zolt::cli
