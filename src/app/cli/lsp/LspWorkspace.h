// What the language server knows of the client's scripts: the catalogue of the main INI file,
// the documents the client holds open, each file's scripts read from its open text (which counts
// over the file on disk) or from disk, and the definition index kept up to date with both. Each
// file is in the encoding its file on disk has; an open document's file decides it for the
// document too, and a document whose file does not exist yet is Windows-1252, as the editor
// saves a new file.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LspDocument.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptText.h"

namespace zolt::lsp {

// One file's scripts, read from one text in its file's encoding, and where their lines lie in
// the file, in UTF-16 units: an INI file holds one script per section it serves, a plain file
// one.
class TFileScripts {
 public:
  struct TPart {
    TScriptNodeInfo Script;
    TScriptKind Kind = TScriptKind::Remote;
    std::unique_ptr<TScriptText> Text;
    std::unique_ptr<TFilePlaces> Places;

    std::span<const std::string_view> Lines() const { return Text->Lines(); }
  };
  // A place among a part's lines, 0-based; Column in bytes of the line.
  struct TScriptPlace {
    const TPart* Part = nullptr;
    std::size_t Line = 0;
    std::size_t Column = 0;
  };

  // A plain script without a section gets the kind its lines show (and that kind's section).
  TFileScripts(const std::vector<TScriptNodeInfo>& scripts, std::string_view fileText,
               TTextEncoding encoding);

  const std::vector<TPart>& Parts() const { return FParts; }
  TTextEncoding Encoding() const { return FEncoding; }
  const TPart* PartOf(const TScriptNodeInfo& script) const;
  // Nullopt outside every script's lines: on a section's header, on the "n0=" before a line.
  std::optional<TScriptPlace> PlaceAt(TPosition position) const;
  // Where columns [column, endColumn) (0-based) of a part's line lie in the file.
  TRange RangeOf(const TPart& part, std::size_t line, std::size_t column,
                 std::size_t endColumn) const;

 private:
  struct TLineOwner {
    int Part = -1;
    std::size_t Line = 0;
    std::size_t Column = 0;  // where the script line starts in the file's line, in bytes
  };

  // Built on first use: most files are read for a few places of their own.
  const std::vector<TLineOwner>& Owners() const;

  std::vector<TPart> FParts;
  TTextEncoding FEncoding;
  mutable std::optional<std::vector<TLineOwner>> FOwners;  // per line of the file
};

class TLspWorkspace {
 public:
  TLspWorkspace() = default;
  ~TLspWorkspace();
  TLspWorkspace(const TLspWorkspace&) = delete;
  TLspWorkspace& operator=(const TLspWorkspace&) = delete;

  // Reads the catalogue and starts indexing it in the background; empty for none. Throws the
  // reading's error, and then serves without a catalogue (but knows the file).
  void SetMainIni(const std::string& path);
  const std::string& MainIni() const { return FMainIni; }
  bool IsMainIni(const std::string& path) const;

  TLspDocument* Document(std::string_view uri);
  // The path the open document stands for.
  const std::string* PathOf(std::string_view uri) const;
  void Open(const std::string& uri, const std::string& path, std::string text, int version);
  // Call after changing a document's text.
  void Changed(std::string_view uri);
  void Close(std::string_view uri);
  // A file changed on disk: its index entries are read again when next needed, and the encoding
  // of its open document is decided again. Whether that encoding changed.
  bool FileChanged(const std::string& path);
  // The URIs of the open documents.
  std::vector<std::string> OpenUris() const;

  // The file's scripts as the server serves them: an INI file of the catalogue as its catalogue
  // sections, any other INI file as its sections that the client keeps scripts in (the main INI
  // file as none), a plain file as one script.
  std::shared_ptr<const TFileScripts> ScriptsOfFile(const std::string& path);
  // The same, or null when the file's text does not hold name (letter case ignored): for
  // looking through many files for the few that may use a name.
  std::shared_ptr<const TFileScripts> ScriptsOfFileHolding(const std::string& path,
                                                           std::string_view name);
  // The URI of the open document of that file, else the file's own.
  std::string UriOf(const std::string& path) const;

  // The catalogue's scripts in tree order.
  const std::vector<TScriptNodeInfo>& Catalogue() const { return FCatalogue; }
  // The definitions of the catalogue's scripts in tree order, then of the open documents outside
  // it, the open documents' text counting over the files on disk; waits for the catalogue's
  // index the first time.
  const TDefinitionIndex& Index();
  // The paths of the open documents whose files the catalogue does not list.
  std::vector<std::string> OpenFilesOutsideCatalogue() const;

 private:
  struct TOpen {
    std::string Path;
    std::string Key;  // FileKey(Path)
    TLspDocument Document;
    std::shared_ptr<const TFileScripts> Scripts;  // until the text changes
  };

  std::vector<TScriptNodeInfo> ServedScripts(const std::string& key, const std::string& path,
                                             std::string_view text) const;
  TOpen* OpenOf(std::string_view uri);
  const TOpen* OpenOfKey(const std::string& key) const;
  void StopIndexing();
  // Brings the open documents outside the catalogue, at the index's end, up to date.
  void IndexOpenScriptsOutsideCatalogue();

  std::string FMainIni;
  std::string FMainIniKey;
  std::vector<TScriptNodeInfo> FCatalogue;
  std::map<std::string, std::vector<TScriptNodeInfo>> FCatalogueByFile;  // by FileKey
  std::map<std::string, TOpen, std::less<>> FOpen;                       // by URI
  std::map<std::string, std::string> FUriOfKey;

  std::atomic<bool> FStopIndexing{false};
  std::future<std::optional<TDefinitionIndex>> FIndexBuild;
  TDefinitionIndex FIndex;
  std::set<std::string> FStale;  // files whose index entries lag behind their text (FileKey)
  std::vector<TScriptNodeInfo> FIndexedOutside;  // the index's last scripts
};

// The key that names a file however a path spells it: the path made absolute, its links
// followed as far as they exist.
std::string FileKey(const std::string& path);

}  // namespace zolt::lsp
