#include "SynIrc.h"

#include <memory>

#include "SynIrcAttributes.h"

namespace zolt {
namespace {

using CharTable = std::array<bool, 256>;

constexpr char kStringDelimiter = '"';
constexpr char kCommentMarker = ';';

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsSpace(int c) {
  return c >= 1 && c <= 32 && c != '\n' && c != '\r';
}

// The characters that continue a word, a "$" identifier or a "%" variable; none above 127.
constexpr CharTable BuildWordChars() {
  CharTable table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = c == '/' || c == '_' || IsDigit(c) || IsLetter(c);
  return table;
}
constexpr CharTable ScanWordChars = BuildWordChars();

constexpr CharTable BuildSpaceChars() {
  CharTable table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = IsSpace(c);
  return table;
}
constexpr CharTable kSpaceChars = BuildSpaceChars();

constexpr std::array<std::string_view, kTokenKindCount> kTokenKindNames = {
    "skComment",     "skIdentifier",   "skKey",      "skLineEnd", "skNumber",
    "skVariable",    "skPreprocessor", "skSpace",    "skString",  "skSymbol",
    "skDollarIdent", "skIRCCommand",   "skOtherChar"};

// The base class's word characters: everything from "!" up.
std::string DefaultIdentifierChars() {
  std::string chars;
  for (int c = '!'; c < 256; ++c)
    chars += static_cast<char>(c);
  return chars;
}

}  // namespace

std::string_view TokenKindName(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kTokenKindNames.size())) return {};
  return kTokenKindNames[static_cast<std::size_t>(kind)];
}

TSynIrc::TSynIrc() {
  for (const TSynIrcAttribute& entry : kSynIrcAttributes)
    FAttributeOfKind[entry.Kind] = AddAttri(std::string(entry.Name), entry.BuiltInStyle);
  // A character that no rule claims is painted as a symbol.
  FAttributeOfKind[skOtherChar] = FAttributeOfKind[skSymbol];
  SetIdentifierChars(DefaultIdentifierChars());
  BuildRuleTable();
}

TSynIrc::~TSynIrc() = default;

TSynHighlighterAttributes* TSynIrc::AddAttri(std::string name, TFontStyles style) {
  auto attribute = std::make_unique<TSynHighlighterAttributes>(std::move(name));
  attribute->SetStyle(style);
  return AddAttribute(std::move(attribute));
}

void TSynIrc::BuildRuleTable() {
  for (int c = 0; c < 256; ++c) {
    TRule rule = TRule::OtherChar;
    if (c == 0) {
      rule = TRule::LineEnd;
    } else if (IsSpace(c)) {
      rule = TRule::Space;
    } else if (c == '\n') {
      rule = TRule::LineFeed;
    } else if (c == '\r') {
      rule = TRule::CarriageReturn;
    } else if (c == '#') {
      rule = TRule::Hash;
    } else if (c == '$') {
      rule = TRule::DollarIdent;
    } else if (c == '%') {
      rule = TRule::Variable;
    } else if (c == '(' || c == '{') {
      rule = TRule::Symbol;
    } else if (c == '/' || c == '_' || IsLetter(c)) {
      rule = TRule::Word;
    } else if (IsDigit(c)) {
      rule = TRule::Number;
    } else if (c == kCommentMarker) {
      rule = TRule::Comment;
    }
    FRuleTable[static_cast<std::size_t>(c)] = rule;
  }
  FRuleTable[static_cast<unsigned char>(kStringDelimiter)] = TRule::String;
}

TSynHighlighterAttributes* TSynIrc::DefaultAttribute(int index) const {
  switch (index) {
    case SYN_ATTR_COMMENT:
      return CommentAttri();
    case SYN_ATTR_IDENTIFIER:
      return IdentifierAttri();
    case SYN_ATTR_KEYWORD:
      return KeyAttri();
    case SYN_ATTR_STRING:
      return StringAttri();
    case SYN_ATTR_WHITESPACE:
      return SpaceAttri();
    default:
      return nullptr;
  }
}

std::string_view TSynIrc::TokenText() const {
  return std::string_view(FLine).substr(FTokenStart, FRun - FTokenStart);
}

TSynHighlighterAttributes* TSynIrc::TokenAttribute() const {
  return AttributeOfKind(FTokenKind);
}

TSynHighlighterAttributes* TSynIrc::AttributeOfKind(int kind) const {
  if (kind < 0 || kind >= kTokenKindCount) return nullptr;
  return FAttributeOfKind[static_cast<std::size_t>(kind)];
}

void TSynIrc::BeginLine(std::string_view line, int /*lineNumber*/) {
  FLine.assign(line);
  FRun = 0;
  NextToken();
}

// The NUL after the line is in no table, so every loop stops there at the latest.
void TSynIrc::ScanWhile(const CharTable& chars) {
  while (chars[At(FRun)])
    ++FRun;
}

void TSynIrc::NextToken() {
  FTokenStart = FRun;
  switch (FRuleTable[At(FRun)]) {
    case TRule::LineEnd:
      FTokenKind = skLineEnd;
      break;
    case TRule::Space:
      FTokenKind = skSpace;
      ++FRun;
      ScanWhile(kSpaceChars);
      break;
    case TRule::LineFeed:
      FTokenKind = skSpace;
      ++FRun;
      break;
    case TRule::CarriageReturn:
      FTokenKind = skSpace;
      ++FRun;
      if (At(FRun) == '\n') ++FRun;
      break;
    case TRule::String:
      ScanString();
      break;
    case TRule::Hash:
      ScanHash();
      break;
    case TRule::DollarIdent:
      FTokenKind = skDollarIdent;
      ++FRun;
      ScanWhile(ScanWordChars);
      break;
    case TRule::Variable:
      FTokenKind = skVariable;
      ++FRun;
      ScanWhile(ScanWordChars);
      break;
    case TRule::Symbol:
      FTokenKind = skSymbol;
      ++FRun;
      break;
    case TRule::Word:
      ScanWord();
      break;
    case TRule::Number:
      ScanNumber();
      break;
    case TRule::Comment:
      ScanComment();
      break;
    case TRule::OtherChar:
      FTokenKind = skOtherChar;
      ++FRun;
      break;
  }
}

// From the opening quote to the next quote inclusive, or to the line's end. Three quotes open
// a string that the next quote closes.
void TSynIrc::ScanString() {
  FTokenKind = skString;
  if (At(FRun + 1) == kStringDelimiter && At(FRun + 2) == kStringDelimiter) FRun += 2;
  do {
    const unsigned char c = At(FRun);
    if (c == 0 || c == '\n' || c == '\r') break;
    ++FRun;
  } while (At(FRun) != kStringDelimiter);
  if (At(FRun) != 0) ++FRun;
}

void TSynIrc::ScanHash() {
  ++FRun;
  if (FDetectPreprocessor) {
    FTokenKind = skPreprocessor;
    for (unsigned char c = At(FRun); c != 0 && c != '\n' && c != '\r'; c = At(FRun))
      ++FRun;
  } else {
    FTokenKind = skString;
    while (IsDigit(At(FRun)))
      ++FRun;
  }
}

// A ".." ends the number before it, so that ranges read as two numbers.
void TSynIrc::ScanNumber() {
  FTokenKind = skNumber;
  ++FRun;
  for (;;) {
    const unsigned char c = At(FRun);
    if (c == '.' && At(FRun + 1) == '.') break;
    if (c != '.' && c != 'e' && c != 'E' && !IsDigit(c)) break;
    ++FRun;
  }
}

void TSynIrc::ScanComment() {
  FTokenKind = skComment;
  FRun = FLine.find('\0', FRun + 1);
  if (FRun == std::string::npos) FRun = FLine.size();
  FRange = kRangeNothingOpen;
}

void TSynIrc::ScanWord() {
  ScanWhile(ScanWordChars);
  const std::string_view word = TokenText();
  if (FKeyWords.Matches(word)) {
    FTokenKind = skKey;
  } else if (FIRCCommands.Matches(word)) {
    FTokenKind = skIRCCommand;
  } else {
    FTokenKind = skIdentifier;
  }
}

void TSynIrc::SetDetectPreprocessor(bool value) {
  if (FDetectPreprocessor == value) return;
  FDetectPreprocessor = value;
  NotifyClients();
}

void TSynIrc::SetWordLists(const std::vector<std::string>& keyWords,
                           const std::vector<std::string>& ircCommands) {
  FKeyWords.Assign(keyWords);
  FIRCCommands.Assign(ircCommands);
  NotifyClients();
}

std::string TSynIrc::IdentifierChars() const {
  std::string chars;
  for (std::size_t c = 0; c < FIdentifierChars.size(); ++c) {
    if (FIdentifierChars.test(c)) chars += static_cast<char>(c);
  }
  return chars;
}

void TSynIrc::SetIdentifierChars(std::string_view chars) {
  FIdentifierChars.reset();
  for (const char c : chars)
    FIdentifierChars.set(static_cast<unsigned char>(c));
}

void ApplyMainWindowSettings(TSynIrc& syn) {
  syn.SetName("Syn");
  syn.CommentAttri()->SetStyle(fsItalic);
  syn.SetDetectPreprocessor(false);
  syn.SetIdentifierChars(DefaultIdentifierChars());
  syn.KeyAttri()->SetBackground(clGreen);
  syn.KeyAttri()->SetStyle(fsBold);
  syn.KeyWords().Assign({"FINGER", "PING"});
  syn.IRCCommandsAttri()->SetBackground(clRed);
  syn.IRCCommandsAttri()->SetForeground(clYellow);
  syn.IRCCommandsAttri()->SetStyle(fsStrikeOut);
  syn.IRCCommands().Assign({"/CTCP", "/MSG"});
  syn.StringAttri()->SetBackground(RGBColor(64, 128, 128));
  syn.StringAttri()->SetForeground(RGBColor(128, 128, 64));
  syn.StringAttri()->SetStyle(fsItalic);
  syn.DollarIdentAttri()->SetBackground(clAqua);
  syn.VariableAttri()->SetBackground(clRed);
  syn.SetLeft(216);
  syn.SetTop(88);
}

}  // namespace zolt
