// What the window remembers between runs, as plain values, and the settings file that keeps
// them (QSettings in the INI format). Nothing here needs a display: the window copies its state
// into these values and back.
#pragma once

#include <QRect>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zolt {

struct TBookmarkMemory {
  int Number = 0;  // 0..9
  int Char = 1;
  int Line = 1;
  friend bool operator==(const TBookmarkMemory&, const TBookmarkMemory&) = default;
};

// An open tab: its script, where its caret and its view were, its bookmarks.
struct TTabMemory {
  std::string ScriptFile;
  std::string SectionName;
  bool IsPlainText = false;
  int CaretChar = 1;
  int CaretLine = 1;
  int TopLine = 1;
  int LeftColumn = 1;
  std::vector<TBookmarkMemory> Bookmarks;
  std::vector<int> FoldedLines;  // the first lines of the folded ranges
  friend bool operator==(const TTabMemory&, const TTabMemory&) = default;
};

// What belongs to one main INI file: the tree's open folders and the open tabs.
struct TCatalogueMemory {
  std::string MainIniFile;
  // Each folder as the texts of its nodes from the root down, joined by '/'.
  std::vector<QString> OpenFolders;
  std::vector<TTabMemory> Tabs;
  int CurrentTab = -1;  // an index into Tabs; -1 for none
  friend bool operator==(const TCatalogueMemory&, const TCatalogueMemory&) = default;
};

struct TWindowSettings {
  // Main INI files remembered; the least recently used goes first.
  static constexpr std::size_t kCatalogues = 10;

  std::optional<QRect> Geometry;  // the window's normal place and size; none before a first close
  bool Maximised = false;
  std::vector<int> SplitterSizes;  // the tree's width, the editor's
  std::optional<QRect> ResultsGeometry;
  std::vector<std::string> GrepTerms;  // latest first
  // The find dialog's texts in UTF-8: characters, whatever the scripts' encodings.
  std::string SearchFor;
  std::string SearchForHistory;  // lines joined by CR LF, as the find dialog keeps them
  std::string ReplaceWith;
  std::string ReplaceWithHistory;
  std::vector<TCatalogueMemory> Catalogues;  // the latest used first

  // The main INI file used last; empty before any.
  std::string LastMainIniFile() const;
  const TCatalogueMemory* CatalogueOf(const std::string& mainIniFile) const;
  // Puts what is kept of the catalogue first, in place of what was kept of it before.
  void Remember(TCatalogueMemory catalogue);
  friend bool operator==(const TWindowSettings&, const TWindowSettings&) = default;
};

// What reading a settings file gave: the settings (the defaults when the file is missing or
// damaged) and, for a file that exists but cannot be read, the message saying so.
struct TSettingsRead {
  TWindowSettings Settings;
  std::string Error;
};

TSettingsRead ReadWindowSettings(const std::string& path);
// Replaces the file with the settings in one step, creating its folder. Throws "Unable to write
// to %s: REASON".
void WriteWindowSettings(const std::string& path, const TWindowSettings& settings);

// $XDG_CONFIG_HOME/zoltscript/zoltscript.ini; ~/.config when XDG_CONFIG_HOME is unset or relative.
std::string DefaultSettingsFile();

// The window's smallest size.
inline constexpr int kMinimumWidth = 600;
inline constexpr int kMinimumHeight = 400;

// Where a first start puts the window: at least 1000 x 700 where the work area allows, centred
// in it, with a margin when the work area is larger still.
QRect FirstStartGeometry(const QRect& workArea);
// A remembered place moved and shrunk as little as needed to lie inside the work area (a
// screen may have gone or become smaller since), never below the smallest size.
QRect FitToWorkArea(const QRect& saved, const QRect& workArea,
                    QSize smallest = QSize(kMinimumWidth, kMinimumHeight));

}  // namespace zolt
