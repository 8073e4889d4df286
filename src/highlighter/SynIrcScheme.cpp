// The scheme file: the highlighter's published properties as records of the component stream.
// Writing and the readable listing walk the same list of properties in the file's order;
// reading looks each record's name up and applies it at once.
#include "SynIrcScheme.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "SynIrc.h"
#include "SynIrcAttributes.h"
#include "platform/ComponentStream.h"
#include "platform/FileIO.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kClassName = "TSynIrc";

struct StyleName {
  TFontStyle style;
  std::string_view name;
};
constexpr std::array<StyleName, 4> kStyleNames = {{{fsBold, "fsBold"},
                                                   {fsItalic, "fsItalic"},
                                                   {fsUnderline, "fsUnderline"},
                                                   {fsStrikeOut, "fsStrikeOut"}}};

struct WordListProperty {
  std::string_view name;
  TSynWordList& (TSynIrc::*get)();
};
constexpr std::array<WordListProperty, 2> kWordListProperties = {{
    {"KeyWords", &TSynIrc::KeyWords},
    {"IRCCommands", &TSynIrc::IRCCommands},
}};

template <typename Table>
const typename Table::value_type* FindProperty(const Table& table, std::string_view name) {
  for (const auto& property : table) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// One callback per kind of value; every property is visited, whatever its value.
class TPropertyVisitor {
 public:
  virtual ~TPropertyVisitor() = default;
  virtual void Integer(std::string_view name, std::int32_t value) = 0;
  virtual void Text(std::string_view name, std::string_view value) = 0;
  virtual void Boolean(std::string_view name, bool value) = 0;
  virtual void Color(std::string_view name, TColor value) = 0;
  virtual void Style(std::string_view name, TFontStyles value) = 0;
  virtual void Words(std::string_view name, const TSynWordList& value) = 0;
};

void VisitAttribute(const TSynIrc& syn, const TSynIrcAttribute& entry, TPropertyVisitor& visitor) {
  const TSynHighlighterAttributes& attribute = *syn.AttributeOfKind(entry.Kind);
  const std::string prefix = std::string(entry.Property) + ".";
  visitor.Color(prefix + "Background", attribute.Background());
  visitor.Color(prefix + "Foreground", attribute.Foreground());
  visitor.Style(prefix + "Style", attribute.Style());
}

// The highlighter's own properties that are declared between its attributes, each right after
// the attribute named.
void VisitOwnPropertiesAfter(const TSynIrc& syn, std::string_view attribute,
                             TPropertyVisitor& visitor) {
  if (attribute == "CommentAttri") {
    visitor.Boolean("DetectPreprocessor", syn.DetectPreprocessor());
  } else if (attribute == "IdentifierAttri") {
    visitor.Text("IdentifierChars", syn.IdentifierChars());
  } else if (attribute == "KeyAttri") {
    visitor.Words("KeyWords.Strings", syn.KeyWords());
  } else if (attribute == "IRCCommandsAttri") {
    visitor.Words("IRCCommands.Strings", syn.IRCCommands());
  }
}

// The inherited properties first, then the highlighter's own in the order they are declared.
void VisitProperties(const TSynIrc& syn, TPropertyVisitor& visitor) {
  visitor.Integer("Tag", syn.Tag());
  visitor.Text("DefaultFilter", syn.DefaultFilter());
  for (const TSynIrcAttribute& entry : kSynIrcAttributes) {
    VisitAttribute(syn, entry, visitor);
    VisitOwnPropertiesAfter(syn, entry.Property, visitor);
  }
  visitor.Integer("Left", syn.Left());
  visitor.Integer("Top", syn.Top());
}

using TNameSet = std::set<std::string, std::less<>>;

// Writes a record only when its value differs from the property's default, which a later load
// then leaves alone. The flag is always written, and so is every property given in
// alwaysWritten, whatever its value.
class TRecordWriter final : public TPropertyVisitor {
 public:
  TRecordWriter(TComponentWriter& writer, const TNameSet& alwaysWritten)
      : FWriter(writer), FAlwaysWritten(alwaysWritten) {}

  // The names of the records written so far.
  const TNameSet& Written() const { return FWritten; }

  void Integer(std::string_view name, std::int32_t value) override {
    if (Begin(name, value == 0)) FWriter.WriteInteger(value);
  }
  void Text(std::string_view name, std::string_view value) override {
    if (Begin(name, value.empty())) FWriter.WriteString(value);
  }
  void Boolean(std::string_view name, bool value) override {
    if (Begin(name, false)) FWriter.WriteBoolean(value);
  }
  void Color(std::string_view name, TColor value) override {
    if (!Begin(name, value == clNone)) return;
    if (const auto colorName = ColorName(value)) {
      FWriter.WriteIdent(*colorName);
    } else {
      FWriter.WriteInteger(value);
    }
  }
  void Style(std::string_view name, TFontStyles value) override {
    if (!Begin(name, value == 0)) return;
    std::vector<std::string_view> members;
    for (const StyleName& style : kStyleNames) {
      if (value & style.style) members.push_back(style.name);
    }
    FWriter.WriteSet(members);
  }
  void Words(std::string_view name, const TSynWordList& value) override {
    if (!Begin(name, value.Count() == 0)) return;
    FWriter.WriteListBegin();
    for (const std::string& word : value.Words())
      FWriter.WriteString(word);
    FWriter.WriteListEnd();
  }

 private:
  // Writes the record's name unless the record is left out; true when its value is to follow.
  bool Begin(std::string_view name, bool atDefault) {
    if (atDefault && !FAlwaysWritten.contains(name)) return false;
    FWritten.emplace(name);
    FWriter.WritePropName(name);
    return true;
  }

  TComponentWriter& FWriter;
  const TNameSet& FAlwaysWritten;
  TNameSet FWritten;
};

// The records of a file of the main window's settings. Each is written whatever its value: the
// file is read over those settings at the next start, so a property left out at its default
// would bring the main window's setting back in place of the user's choice.
const TNameSet& MainWindowRecords() {
  static const TNameSet records = [] {
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    TComponentWriter scratch;
    const TNameSet none;
    TRecordWriter writer(scratch, none);
    VisitProperties(syn, writer);
    return writer.Written();
  }();
  return records;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

class TListingWriter final : public TPropertyVisitor {
 public:
  const std::string& Listing() const { return FListing; }

  void Integer(std::string_view name, std::int32_t value) override {
    Line(name, std::to_string(value));
  }
  void Text(std::string_view name, std::string_view value) override { Line(name, Quoted(value)); }
  void Boolean(std::string_view name, bool value) override { Line(name, value ? "True" : "False"); }
  void Color(std::string_view name, TColor value) override {
    const auto colorName = ColorName(value);
    Line(name, colorName ? std::string(*colorName) : std::to_string(value));
  }
  void Style(std::string_view name, TFontStyles value) override {
    std::string members;
    for (const StyleName& style : kStyleNames) {
      if (!(value & style.style)) continue;
      if (!members.empty()) members += ", ";
      members += style.name;
    }
    Line(name, "[" + members + "]");
  }
  void Words(std::string_view name, const TSynWordList& value) override {
    std::string words;
    for (const std::string& word : value.Words()) {
      if (!words.empty()) words += ", ";
      words += Quoted(word);
    }
    Line(name, "(" + words + ")");
  }

  void Line(std::string_view name, std::string_view value) {
    FListing.append(name).append(" = ").append(value).append("\n");
  }

 private:
  std::string FListing;
};

[[noreturn]] void InvalidValue() {
  RaiseError("Invalid property value", {});
}
[[noreturn]] void NoSuchProperty() {
  RaiseError("Property does not exist", {});
}

TColor ReadColor(TComponentReader& reader) {
  if (reader.NextValue() != TValueType::vaIdent) return reader.ReadInteger();
  const auto color = ColorFromName(reader.ReadIdent());
  if (!color) InvalidValue();
  return *color;
}

// Member names other than the four styles are skipped.
TFontStyles ReadStyle(TComponentReader& reader) {
  TFontStyles styles = 0;
  for (const std::string& member : reader.ReadSet()) {
    for (const StyleName& style : kStyleNames) {
      if (member == style.name) styles |= style.style;
    }
  }
  return styles;
}

bool ReadFlag(TComponentReader& reader) {
  if (reader.NextValue() != TValueType::vaIdent) return reader.ReadBoolean();
  const std::string name = reader.ReadIdent();
  if (name != "False" && name != "True") InvalidValue();
  return name == "True";
}

// Each word is in the list as soon as it is read, so an error leaves the words before it.
void ReadWords(TComponentReader& reader, TSynWordList& list) {
  reader.ReadListBegin();
  list.Clear();
  while (!reader.EndOfList())
    list.Add(reader.ReadString());
}

void ApplyAttributeValue(TComponentReader& reader, TSynHighlighterAttributes& attribute,
                         std::string_view property) {
  if (property == "Background") {
    attribute.SetBackground(ReadColor(reader));
  } else if (property == "Foreground") {
    attribute.SetForeground(ReadColor(reader));
  } else if (property == "Style") {
    attribute.SetStyle(ReadStyle(reader));
  } else {
    NoSuchProperty();
  }
}

void ApplyPath(TComponentReader& reader, TSynIrc& syn, std::string_view owner,
               std::string_view property) {
  if (property.find('.') != std::string_view::npos) RaiseError("Invalid property path", {});
  if (const TSynIrcAttribute* attribute = FindSynIrcAttribute(owner)) {
    ApplyAttributeValue(reader, *syn.AttributeOfKind(attribute->Kind), property);
  } else if (const auto* list = FindProperty(kWordListProperties, owner)) {
    if (property != "Strings") NoSuchProperty();
    ReadWords(reader, (syn.*(list->get))());
  } else {
    RaiseError("Invalid property path", {});
  }
}

void ApplyProperty(TComponentReader& reader, TSynIrc& syn, std::string_view name) {
  if (name == "DetectPreprocessor") {
    syn.SetDetectPreprocessor(ReadFlag(reader));
  } else if (name == "IdentifierChars") {
    syn.SetIdentifierChars(reader.ReadString());
  } else if (name == "Left") {
    syn.SetLeft(reader.ReadInteger());
  } else if (name == "Top") {
    syn.SetTop(reader.ReadInteger());
  } else if (name == "Tag") {
    syn.SetTag(reader.ReadInteger());
  } else if (name == "DefaultFilter") {
    syn.SetDefaultFilter(reader.ReadString());
  } else {
    NoSuchProperty();
  }
}

void ApplyRecord(TComponentReader& reader, TSynIrc& syn, std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    ApplyProperty(reader, syn, name);
  } else {
    ApplyPath(reader, syn, name.substr(0, dot), name.substr(dot + 1));
  }
}

// A file that ends before a record's name gives the bare read error; an error inside a record,
// its name included, names the record.
void ReadRecord(TComponentReader& reader, TSynIrc& syn) {
  std::string name;
  try {
    name = reader.ReadShortString();
    ApplyRecord(reader, syn, name);
  } catch (const std::runtime_error& error) {
    RaiseError("Error reading %s%s%s: %s", {syn.Name(), ".", name, error.what()});
  }
}

bool FileExists(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::exists(fileName, error);
}

}  // namespace

void TSynIrc::LoadSchemeFileIfPresent(const std::string& fileName) {
  if (FileExists(fileName)) LoadSchemeFromFile(fileName);
}

void TSynIrc::LoadSchemeFromFile(const std::string& fileName) {
  const std::string bytes = ReadWholeFileOrThrow(fileName);
  TComponentReader reader(bytes);
  reader.ReadSignature(fileName);
  reader.ReadShortString();  // any class name will do
  std::string name = reader.ReadShortString();
  if (FNameInUse && FNameInUse(name)) {
    std::string unique;
    for (int n = 1; unique.empty() || FNameInUse(unique); ++n)
      unique = FormatMessage("%s_%d", {name, std::to_string(n)});
    name = std::move(unique);
  }
  SetName(std::move(name));
  // Editors keep a copy of the word characters for their word boundaries (F1 takes its word by
  // them), so a load that changes the set tells them, also when it stops at an error.
  const TSynIdentChars wordCharsBefore = FIdentifierChars;
  const auto tellEditorsOfNewWordChars = [this, &wordCharsBefore] {
    if (FIdentifierChars != wordCharsBefore) NotifyClients();
  };
  try {
    while (!reader.EndOfList())
      ReadRecord(reader, *this);
    // The list of owned components: the program never writes one, and none belongs to us, so
    // only its presence is required.
    reader.ReadByte();
  } catch (...) {
    tellEditorsOfNewWordChars();
    throw;
  }
  tellEditorsOfNewWordChars();
}

void TSynIrc::SaveSchemeToFile(const std::string& fileName) const {
  TComponentWriter writer;
  writer.WriteHeader(kClassName, Name());
  TRecordWriter records(writer, MainWindowRecords());
  VisitProperties(*this, records);
  writer.WriteListEnd();  // the properties
  writer.WriteListEnd();  // the owned components: none
  if (const TFileResult written = WriteFileAtomically(fileName, writer.Bytes()); !written)
    RaiseFileError("Cannot create file %s", fileName, written.Error);
}

std::string DescribeScheme(const TSynIrc& syn) {
  TListingWriter listing;
  listing.Line("Name", syn.Name());
  VisitProperties(syn, listing);
  return listing.Listing();
}

}  // namespace zolt
