// What the main window remembers between runs: its place and size, the splitter, the results
// window, the histories of the searches and, for each main INI file, the tree's open folders and
// the open tabs with their carets, views and bookmarks. The values and their file are in
// WindowSettings; this side copies them out of the widgets and back.
#pragma once

#include <QTimer>
#include <memory>
#include <optional>
#include <string>

class QMainWindow;

namespace zolt {

class IUserPrompts;
class TResultsLists;
class TScriptTabs;
class TScriptTree;
class TWindowStatus;
struct TCatalogueMemory;
struct TSearchMemory;
struct TWindowSettings;

class TWindowMemory {
 public:
  // What is remembered, and where; everything must outlive this.
  struct TContext {
    IUserPrompts& Prompts;
    QMainWindow& Window;
    TScriptTree& Tree;
    TScriptTabs& Tabs;
    TResultsLists& Results;
    TSearchMemory& Search;
    TWindowStatus& Status;
    const std::string& MainIniFile;  // the one in use; empty for none
    const std::string& ProgramDir;
  };

  explicit TWindowMemory(const TContext& context);
  ~TWindowMemory();
  TWindowMemory(const TWindowMemory&) = delete;
  TWindowMemory& operator=(const TWindowMemory&) = delete;

  // Reads the settings file (one that cannot be read is reported once, when the window is up,
  // and replaced) and takes the window's place and size, the splitter, the results window and
  // the histories from it; without a file, a size that fits the screen.
  void UseSettingsFile(std::string path);
  // The main INI file to open at start: the one named, else the last one if it still exists;
  // empty for none.
  std::string MainIniAtStart(const std::optional<std::string>& named) const;
  // Reopens the folders and tabs that the main INI file had, once it is open again.
  void RestoreSessionOf(const std::string& mainIniFile);
  // The tree's open folders and the open tabs of the main INI file in use, before it goes.
  void RememberSession();
  // Everything, written to the settings file if one is in use.
  void Save();
  // Another tab in front, one opened or closed: written a moment later too, so that after a
  // crash the next start still finds the tabs (and their recovery copies). A failure is told
  // in the status bar.
  void SaveSoon();
  // Where OPEN starts: the folder of the main INI file in use, or of the last one.
  std::string OpenMainIniFolder() const;

 private:
  void TakeWindowState();
  void RestoreWindowPlace();
  void RestoreHistories();
  TCatalogueMemory SessionOfCatalogue() const;
  // Scripts that are gone are skipped, named in the status bar.
  void RestoreSession(const TCatalogueMemory& session);

  TContext FContext;
  std::unique_ptr<TWindowSettings> FSettings;
  std::string FSettingsFile;  // empty: nothing is written
  QTimer FSaveTimer;
};

}  // namespace zolt
