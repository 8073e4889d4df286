/*
 * Keeps the workspace state the language server works on. This covers the main INI with its
 * catalogue of scripts grouped by file key, the open documents by URI along with the reverse map
 * FUriOfKey, and a definition index. The index is first built on another thread by std::async and
 * later refreshed file by file. Open, Changed, Close and FileChanged mark file keys in FStale and
 * drop cached TFileScripts. Index() collects the background build, then reindexes the stale files,
 * reading open files from their text and the rest from disk. TFileScripts splits one file's text
 * into script parts and maps protocol positions to script lines and back.
 */
#include "LspWorkspace.h"

#include <algorithm>
#include <filesystem>

#include "LspUri.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "scripts/AliasUses.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptOutline.h"

namespace zolt::lsp {
namespace {

// The section that names a kind of script, as a plain file's payload carries it.
std::string_view SectionOfKind(TScriptKind kind) {
  switch (kind) {
    case TScriptKind::Alias:
      return "aliases";
    case TScriptKind::Popup:
      return "mpopup";
    case TScriptKind::Users:
      return "users";
    case TScriptKind::Variables:
      return "variables";
    // Remote falls through with any other value to the generic "script" section.
    case TScriptKind::Remote:
      break;
  }
  return "script";
}

// The sections of an INI file outside the catalogue that hold a script, in file order.
std::vector<TScriptNodeInfo> ScriptSectionsOf(const std::string& path, std::string_view text) {
  // Each section's position is the byte offset of its first script line within the INI text, used
  // to sort the sections into file order; sections without lines are skipped.
  const TIniFile ini(path, std::string(text));
  std::vector<std::pair<std::size_t, TScriptNodeInfo>> found;
  for (const std::string_view section : ScriptSectionNames()) {
    const std::vector<std::string_view> lines = ReadIniScriptViews(ini, section);
    if (!lines.empty())
      found.push_back({static_cast<std::size_t>(lines.front().data() - ini.Text().data()),
                       {path, false, std::string(section)}});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TScriptNodeInfo> scripts;
  for (auto& [offset, script] : found)
    scripts.push_back(std::move(script));
  return scripts;
}

// Where byte column of a part's line lies in the file.
std::size_t OffsetInFile(const TFileScripts::TPart& part, std::size_t line, std::size_t column) {
  // Relies on a part's lines being views into its file text, so the pointer difference is the
  // line's offset in the file.
  return static_cast<std::size_t>(part.Lines()[line].data() - part.Text->FileText().data()) +
         column;
}

// The bytes of a file line before offset, which lies at fileColumn (in bytes) of that line.
std::string_view FileLineBefore(const TFileScripts::TPart& part, std::size_t offset,
                                std::size_t fileColumn) {
  return part.Text->FileText().substr(offset - fileColumn, fileColumn);
}

// How the file reads: a file that does not exist yet is saved in Windows-1252, as the editor
// saves a new one.
TTextEncoding EncodingOnDisk(const std::string& path) {
  // A file that cannot be read counts as not existing yet and yields Ansi.
  const std::optional<std::string> bytes = ReadWholeFile(path);
  return bytes ? DetectEncoding(*bytes).Encoding : TTextEncoding::Ansi;
}

}  // namespace

// Gives two spellings of one file the same key: weakly_canonical resolves what exists on disk, and
// on an error the path is only normalized lexically. Every map and set keyed by file uses this.
std::string FileKey(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

// ---- TFileScripts -------------------------------------------------------------------------

TFileScripts::TFileScripts(const std::vector<TScriptNodeInfo>& scripts, std::string_view fileText,
                           TTextEncoding encoding)
    : FEncoding(encoding) {
  FParts.reserve(scripts.size());
  for (const TScriptNodeInfo& script : scripts) {
    TPart part;
    part.Script = script;
    part.Text = std::make_unique<TScriptText>(script, std::string(fileText));
    // A plain file with no section gets its kind guessed from its lines and a section name from
    // that kind, so each part carries a section name.
    if (script.IsPlainText && script.SectionName.empty()) {
      part.Kind = GuessScriptKind(part.Text->Lines());
      part.Script.SectionName = SectionOfKind(part.Kind);
    } else {
      part.Kind = ScriptKindOfSection(script.SectionName);
    }
    // Columns in bytes, which RangeOf and PlaceAt count in UTF-16 units.
    part.Places = std::make_unique<TFilePlaces>(*part.Text, TTextEncoding::Ansi);
    FParts.push_back(std::move(part));
  }
}

// Built on first use and cached in FOwners. Each file line (0-based) gets the part that covers it,
// the script line, and the byte column where that script line starts. Places uses 1-based file
// lines and columns, hence the minus ones. Where parts share a file line, the later part wins.
// PlaceAt treats a Part below 0 as a line no part owns.
const std::vector<TFileScripts::TLineOwner>& TFileScripts::Owners() const {
  if (FOwners) return *FOwners;
  std::vector<TLineOwner>& owners = FOwners.emplace();
  for (std::size_t p = 0; p < FParts.size(); ++p) {
    const TPart& part = FParts[p];
    for (std::size_t line = 0; line < part.Lines().size(); ++line) {
      const TFilePlace place = part.Places->Of(line, 1);
      const auto fileLine = static_cast<std::size_t>(place.Line - 1);
      if (fileLine >= owners.size()) owners.resize(fileLine + 1);
      owners[fileLine] = {static_cast<int>(p), line, static_cast<std::size_t>(place.Column - 1)};
    }
  }
  return owners;
}

const TFileScripts::TPart* TFileScripts::PartOf(const TScriptNodeInfo& script) const {
  for (const TPart& part : FParts) {
    if (part.Script == script) return &part;
  }
  return nullptr;
}

// Turns a protocol position (file line, UTF-16 units) into a part, script line and byte column.
// Example: a script line starting 4 bytes into its file line, with character 6 in ASCII, gives
// fileColumn 6 and script column 2. A character before the script text, such as 2, gives nullopt.
std::optional<TFileScripts::TScriptPlace> TFileScripts::PlaceAt(TPosition position) const {
  const std::vector<TLineOwner>& owners = Owners();
  if (position.Line < 0 || static_cast<std::size_t>(position.Line) >= owners.size())
    return std::nullopt;
  const TLineOwner& owner = owners[static_cast<std::size_t>(position.Line)];
  if (owner.Part < 0 || position.Character < 0) return std::nullopt;
  const TPart& part = FParts[static_cast<std::size_t>(owner.Part)];
  const std::size_t lineEnd = part.Lines()[owner.Line].size();
  // The file line is taken only up to the end of the script line, so a character past it cannot
  // map beyond the line.
  const std::string_view fileLine =
      FileLineBefore(part, OffsetInFile(part, owner.Line, lineEnd), owner.Column + lineEnd);
  const std::size_t fileColumn = OffsetOfUtf16Units(fileLine, position.Character, FEncoding);
  if (fileColumn < owner.Column) return std::nullopt;
  return TScriptPlace{&part, owner.Line, fileColumn - owner.Column};
}

TRange TFileScripts::RangeOf(const TPart& part, std::size_t line, std::size_t column,
                             std::size_t endColumn) const {
  // The reverse of PlaceAt: the script column goes through Places to a file place, and the bytes
  // before it on that file line are counted in UTF-16 units in the document's encoding.
  const auto at = [&](std::size_t c) {
    const TFilePlace place = part.Places->Of(line, static_cast<int>(c) + 1);
    const auto fileColumn = static_cast<std::size_t>(place.Column - 1);
    const std::string_view before = FileLineBefore(part, OffsetInFile(part, line, c), fileColumn);
    return TPosition{place.Line - 1, Utf16Units(before, FEncoding)};
  };
  return {at(column), at(endColumn)};
}

// ---- TLspWorkspace ------------------------------------------------------------------------

TLspWorkspace::~TLspWorkspace() {
  StopIndexing();
}

// Sets the flag the build watches and waits for it to end, discarding its result. The future is
// reset so that valid() is false, and the flag is cleared so the next build is not stopped at
// once.
void TLspWorkspace::StopIndexing() {
  if (!FIndexBuild.valid()) return;
  FStopIndexing = true;
  FIndexBuild.wait();
  FIndexBuild = {};
  FStopIndexing = false;
}

void TLspWorkspace::SetMainIni(const std::string& path) {
  // Comes first because the running build reads FStopIndexing through this.
  StopIndexing();
  FMainIni.clear();
  FMainIniKey.clear();
  FCatalogue.clear();
  FCatalogueByFile.clear();
  FIndex = TDefinitionIndex();
  // Which scripts a file serves depends on the catalogue, so every open document's parts must be
  // built again.
  for (auto& [uri, open] : FOpen)
    open.Scripts.reset();
  if (path.empty()) return;
  // Known even when it cannot be read, so that saving it reads it again.
  FMainIni = path;
  FMainIniKey = FileKey(path);
  FCatalogue = ScriptsInTreeOrder(ReadMainIniCatalogue(path));
  for (const TScriptNodeInfo& script : FCatalogue) {
    // Groups the catalogue by file key in tree order, skipping a script listed twice.
    std::vector<TScriptNodeInfo>& ofFile = FCatalogueByFile[FileKey(script.ScriptFile)];
    if (std::find(ofFile.begin(), ofFile.end(), script) == ofFile.end()) ofFile.push_back(script);
  }
  // The build gets its own copy of the catalogue and reads the files on disk; Index() collects the
  // result.
  FIndexBuild = std::async(std::launch::async, [scripts = FCatalogue, this] {
    return TDefinitionIndex::Build(scripts, FStopIndexing);
  });
}

bool TLspWorkspace::IsMainIni(const std::string& path) const {
  // With no main INI set, the key is empty and no path matches.
  return !FMainIniKey.empty() && FileKey(path) == FMainIniKey;
}

TLspWorkspace::TOpen* TLspWorkspace::OpenOf(std::string_view uri) {
  const auto found = FOpen.find(uri);
  return found == FOpen.end() ? nullptr : &found->second;
}

const TLspWorkspace::TOpen* TLspWorkspace::OpenOfKey(const std::string& key) const {
  const auto uri = FUriOfKey.find(key);
  if (uri == FUriOfKey.end()) return nullptr;
  const auto found = FOpen.find(uri->second);
  return found == FOpen.end() ? nullptr : &found->second;
}

TLspDocument* TLspWorkspace::Document(std::string_view uri) {
  TOpen* open = OpenOf(uri);
  return open ? &open->Document : nullptr;
}

const std::string* TLspWorkspace::PathOf(std::string_view uri) const {
  const auto found = FOpen.find(uri);
  return found == FOpen.end() ? nullptr : &found->second.Path;
}

void TLspWorkspace::Open(const std::string& uri, const std::string& path, std::string text,
                         int version) {
  // Opening a URI again replaces its earlier entry.
  Close(uri);
  const std::string key = FileKey(path);
  FOpen.insert_or_assign(
      uri,
      TOpen{path, key, TLspDocument(uri, std::move(text), version, EncodingOnDisk(path)), nullptr});
  // Each file key points at one URI, the one opened last.
  FUriOfKey[key] = uri;
  FStale.insert(key);
}

void TLspWorkspace::Changed(std::string_view uri) {
  if (TOpen* open = OpenOf(uri)) {
    open->Scripts.reset();
    FStale.insert(open->Key);
  }
}

void TLspWorkspace::Close(std::string_view uri) {
  const auto found = FOpen.find(uri);
  if (found == FOpen.end()) return;
  const std::string key = found->second.Key;
  FOpen.erase(found);
  FUriOfKey.erase(key);
  // From now on the file on disk counts again.
  FStale.insert(key);
}

// Marks the file stale and returns true only when the file is open and its encoding on disk now
// differs from the document's. The document then takes the new encoding and its parts are built
// again.
bool TLspWorkspace::FileChanged(const std::string& path) {
  const std::string key = FileKey(path);
  FStale.insert(key);
  const auto uri = FUriOfKey.find(key);
  if (uri == FUriOfKey.end()) return false;
  TOpen& open = FOpen.at(uri->second);
  const TTextEncoding encoding = EncodingOnDisk(open.Path);
  if (encoding == open.Document.Encoding()) return false;
  open.Document.SetEncoding(encoding);
  open.Scripts.reset();
  return true;
}

std::vector<std::string> TLspWorkspace::OpenUris() const {
  std::vector<std::string> uris;
  for (const auto& [uri, open] : FOpen)
    uris.push_back(uri);
  return uris;
}

std::vector<TScriptNodeInfo> TLspWorkspace::ServedScripts(const std::string& key,
                                                          const std::string& path,
                                                          std::string_view text) const {
  // The cases in order: the main INI serves nothing, a catalogued file serves its listed scripts,
  // another INI serves its script sections, and any other file is one plain-text part whose
  // section TFileScripts fills in.
  if (key == FMainIniKey) return {};
  if (const auto listed = FCatalogueByFile.find(key); listed != FCatalogueByFile.end())
    return listed->second;
  if (!IsPlainTextFile(path)) return ScriptSectionsOf(path, text);
  return {{path, true, ""}};
}

std::shared_ptr<const TFileScripts> TLspWorkspace::ScriptsOfFile(const std::string& path) {
  return ScriptsOfFileHolding(path, {});
}

std::shared_ptr<const TFileScripts> TLspWorkspace::ScriptsOfFileHolding(const std::string& path,
                                                                        std::string_view name) {
  const std::string key = FileKey(path);
  // A non-empty name skips files whose text does not contain it (ignoring case) before any parts
  // are built; such files give nullptr.
  const auto holds = [name](std::string_view text) {
    return name.empty() || HoldsIgnoringCase(text, name);
  };
  if (const auto uri = FUriOfKey.find(key); uri != FUriOfKey.end()) {
    TOpen& open = FOpen.at(uri->second);
    const std::string_view text = open.Document.Bytes();
    if (!holds(text)) return nullptr;
    // Cached until Changed, FileChanged or SetMainIni resets it.
    if (!open.Scripts) {
      open.Scripts = std::make_shared<TFileScripts>(ServedScripts(key, path, text), text,
                                                    open.Document.Encoding());
    }
    return open.Scripts;
  }
  // A file that is not open is read from disk on every call and not cached; an unreadable file
  // counts as empty.
  const std::string text = ReadWholeFile(path).value_or(std::string());
  if (!holds(text)) return nullptr;
  return std::make_shared<TFileScripts>(ServedScripts(key, path, text), text,
                                        DetectEncoding(text).Encoding);
}

std::string TLspWorkspace::UriOf(const std::string& path) const {
  const TOpen* open = OpenOfKey(FileKey(path));
  // Uses the URI the client opened the document under, so results name the document exactly as the
  // client does.
  return open ? open->Document.Uri() : UriOfPath(path);
}

const TDefinitionIndex& TLspWorkspace::Index() {
  // get() blocks until the build ends; an empty result leaves an empty index.
  if (FIndexBuild.valid()) {
    std::optional<TDefinitionIndex> built = FIndexBuild.get();
    FIndex = built ? std::move(*built) : TDefinitionIndex();
    // The new index has no entries for open files outside the catalogue, so they will be appended
    // again.
    FIndexedOutside.clear();
    // The build read the files on disk; the open documents' text counts over them.
    for (const auto& [key, uri] : FUriOfKey)
      FStale.insert(key);
  }
  IndexOpenScriptsOutsideCatalogue();
  // Only catalogued files are reindexed here; stale keys outside the catalogue were handled by the
  // call above.
  for (const std::string& key : FStale) {
    const auto listed = FCatalogueByFile.find(key);
    if (listed == FCatalogueByFile.end()) continue;
    if (const TOpen* open = OpenOfKey(key)) {
      for (const TFileScripts::TPart& part : ScriptsOfFile(open->Path)->Parts())
        FIndex.Update(IndexScriptLines(part.Script, part.Lines()));
    } else {
      for (const TScriptNodeInfo& script : listed->second)
        FIndex.Update(IndexScript(script));
    }
  }
  FStale.clear();
  return FIndex;
}

// Entries for open files outside the catalogue sit at the end of FIndex.Scripts(), in the order
// FIndexedOutside lists them. If the list of scripts is unchanged, a stale file only updates its
// entries. Otherwise the old tail is cut and the new one appended: with 10 entries of which 2 are
// outside, opening a third such file keeps 8 and appends 3.
void TLspWorkspace::IndexOpenScriptsOutsideCatalogue() {
  std::vector<const TFileScripts::TPart*> parts;
  // Keeps each TFileScripts alive while the part pointers in parts are used.
  std::vector<std::shared_ptr<const TFileScripts>> held;
  std::vector<TScriptNodeInfo> scripts;
  bool changed = false;
  for (const std::string& path : OpenFilesOutsideCatalogue()) {
    held.push_back(ScriptsOfFile(path));
    changed = changed || FStale.contains(FileKey(path));
    for (const TFileScripts::TPart& part : held.back()->Parts()) {
      parts.push_back(&part);
      scripts.push_back(part.Script);
    }
  }
  // Nothing is stale and the list of scripts is unchanged, so the entries are current.
  if (!changed && scripts == FIndexedOutside) return;
  // Opening or closing such a document is rare; its edits are not: those replace its entries.
  if (scripts == FIndexedOutside) {
    for (const TFileScripts::TPart* part : parts)
      FIndex.Update(IndexScriptLines(part->Script, part->Lines()));
    return;
  }
  // Entries not in the old tail belong to the catalogue and are kept.
  const std::vector<TIndexedScript>& indexed = FIndex.Scripts();
  std::vector<TIndexedScript> all(
      indexed.begin(), indexed.end() - static_cast<std::ptrdiff_t>(FIndexedOutside.size()));
  for (const TFileScripts::TPart* part : parts)
    all.push_back(IndexScriptLines(part->Script, part->Lines()));
  FIndex = TDefinitionIndex(std::move(all));
  FIndexedOutside = std::move(scripts);
}

std::vector<std::string> TLspWorkspace::OpenFilesOutsideCatalogue() const {
  std::vector<std::string> paths;
  for (const auto& [uri, open] : FOpen) {
    if (!FCatalogueByFile.contains(open.Key)) paths.push_back(open.Path);
  }
  return paths;
}

}  // namespace zolt::lsp
