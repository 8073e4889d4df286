// zoltscript tokens, scheme and export: the highlighter as the main window sets it up at
// start (its settings, then the scheme file), without a window.
#include <string>

#include "Commands.h"
#include "highlighter/HtmlExport.h"
#include "highlighter/LineTokens.h"
#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcScheme.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TextEncoding.h"
#include "scripts/Completion.h"
#include "scripts/ScriptCodec.h"

namespace zolt::cli {
namespace {

// The main window's settings, then the scheme file when --scheme names one.
void SetUpAsAtStart(TSynIrc& syn, const Arguments& args) {
  ApplyMainWindowSettings(syn);
  if (const std::string* scheme = args.Value("--scheme")) syn.LoadSchemeFromFile(*scheme);
}

// KIND:START:LENGTH of each token, then LF.
std::string DescribeTokens(const std::vector<TLineToken>& tokens) {
  std::string out;
  for (const TLineToken& token : tokens) {
    if (!out.empty()) out += ' ';
    out.append(TokenKindName(token.Kind)).append(":");
    out.append(std::to_string(token.Start)).append(":").append(std::to_string(token.Length));
  }
  return out + "\n";
}

// Stdin is one text: its encoding is decided from all of it, as a file's is.
int Tokens(const Arguments& args) {
  args.ExpectOperands(0, 0);
  TSynIrc syn;
  SetUpAsAtStart(syn, args);
  const std::string input = ReadStdin();
  const TTextEncoding encoding = DetectEncoding(input).Encoding;
  const std::vector<std::string> lines = SplitInputLines(WithoutByteOrderMark(input));
  // Nothing continues from one line to the next, so the range needs no carrying.
  syn.ClearRange();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<TLineToken> tokens = ScanLineTokens(syn, lines[i], static_cast<int>(i), encoding);
    if (encoding == TTextEncoding::Utf8) tokens = InCharacters(std::move(tokens), lines[i]);
    WriteOut(DescribeTokens(tokens));
  }
  return 0;
}

int SchemeDefaults(const Arguments& args) {
  args.ExpectOperands(2, 2);
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  if (const std::string* named = args.Value("--named"))
    ApplyNamedScheme(syn, *named, HelpFileWords(ProgramDir() + "/SYNHELP.HLP"));
  syn.SaveSchemeToFile(args.Operands()[1]);
  return 0;
}

// With --partial a failed load still writes what was applied before the failing record, and
// the error is reported all the same.
int SchemeResave(const Arguments& args) {
  args.ExpectOperands(3, 3);
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  try {
    syn.LoadSchemeFromFile(args.Operands()[1]);
  } catch (const std::runtime_error&) {
    if (args.Has("--partial")) syn.SaveSchemeToFile(args.Operands()[2]);
    throw;
  }
  syn.SaveSchemeToFile(args.Operands()[2]);
  return 0;
}

int SchemeShow(const Arguments& args) {
  args.ExpectOperands(2, 2);
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  syn.LoadSchemeFromFile(args.Operands()[1]);
  WriteOut(DescribeScheme(syn));
  return 0;
}

int Scheme(const Arguments& args) {
  const std::string action = args.Operands().empty() ? std::string() : args.Operands()[0];
  if (args.Has("--partial") && action != "resave") throw CliError("--partial is for resave");
  if (args.Value("--named") && action != "defaults") throw CliError("--named is for defaults");
  if (action == "defaults") return SchemeDefaults(args);
  if (action == "resave") return SchemeResave(args);
  if (action == "show") return SchemeShow(args);
  throw CliError("Unknown scheme action (see --help)");
}

// As the editor shows it: an INI-layout script with its brace indentation.
struct TShownScript {
  std::vector<std::string> Lines;
  TTextEncoding Encoding = TTextEncoding::Ansi;
};

TShownScript ReadScript(const Arguments& args) {
  const std::string& file = args.Operands()[0];
  if (args.Operands().size() == 1) {
    const std::string bytes = ReadWholeFileOrThrow(file);
    return {SplitPlainText(bytes), DetectEncoding(bytes).Encoding};
  }
  const TIniFile ini(file);
  if (!ini.Loaded()) RaiseError("Cannot open file %s", {file});
  return {ReadIndentedIniScript(ini, args.Operands()[1]), ini.Encoding().Encoding};
}

int Export(const Arguments& args) {
  args.ExpectOperands(1, 2);
  if (!args.Has("--html")) throw CliError("Only --html is available (see --help)");
  TSynIrc syn;
  SetUpAsAtStart(syn, args);
  const TShownScript script = ReadScript(args);
  const std::string& file = args.Operands()[0];
  std::string title = file.substr(file.rfind('/') + 1);
  if (args.Operands().size() == 2) title += " [" + args.Operands()[1] + "]";
  WriteOut(ExportHtml(syn, script.Lines, title, script.Encoding));
  return 0;
}

}  // namespace

const Command kTokensCommand = {
    "tokens",
    "tokens [--scheme FILE]   the scanner's tokens of each stdin line\n"
    "Per line the tokens KIND:START:LENGTH separated by blanks, the final skLineEnd included.\n"
    "START and LENGTH count characters when all of stdin is UTF-8, else bytes.\n"
    "The word lists and flag are the main window's settings, then FILE's when given.",
    Tokens,
    {},
    {"--scheme"}};

const Command kSchemeCommand = {
    "scheme",
    "scheme defaults|resave|show ...   write, convert or list a scheme file\n"
    "scheme defaults [--named NAME] OUT  writes the main window's settings as a scheme file;\n"
    "                                with NAME (Classic, Light or Dark) that scheme's colours\n"
    "                                and word lists, Light's and Dark's words from the help\n"
    "                                file beside the executable\n"
    "scheme resave [--partial] IN OUT  loads IN over those settings and writes OUT;\n"
    "                                after a load error OUT is written only with --partial\n"
    "scheme show FILE                the settings after loading FILE, one Property = value\n"
    "                                per line",
    Scheme,
    {"--partial"},
    {"--named"}};

const Command kExportCommand = {
    "export",
    "export --html [--scheme FILE] SCRIPT [SECTION]   the script as a highlighted HTML page\n"
    "With SECTION the script is that section of an INI file (indented as the editor shows\n"
    "it), else the plain text file. The page goes to stdout.",
    Export,
    {"--html"},
    {"--scheme"}};

}  // namespace zolt::cli
