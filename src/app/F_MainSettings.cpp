// What the main window remembers between runs: its place and size, the splitter, the results
// window, the histories of the searches and, for each main INI file, the tree's open folders and
// the open tabs with their carets, views and bookmarks. The values and their file are in
// WindowSettings; this side copies them out of the widgets and back.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "F_Main.h"
#include "ResultsLists.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "WindowSettings.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "platform/AnsiCodec.h"
#include "platform/FileIO.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

const QString kSplitterName = QStringLiteral("Splitter1");

// The work area of the screen that shows most of rect; the primary screen's when none does.
QRect WorkAreaFor(const QRect& rect) {
  QScreen* screen = QGuiApplication::screenAt(rect.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : rect;
}

// A folder node as the texts of the nodes from the root down to it.
QString FolderPath(const QTreeWidgetItem* node) {
  QString path = node->text(0);
  for (const QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent())
    path = up->text(0) + QLatin1Char('/') + path;
  return path;
}

TTabMemory TabMemoryOf(const TScriptView& view) {
  const TSynEdit& editor = *view.Editor();
  TTabMemory tab;
  tab.ScriptFile = view.Script().ScriptFile;
  tab.SectionName = view.Script().SectionName;
  tab.IsPlainText = view.Script().IsPlainText;
  tab.CaretChar = editor.CaretXY().Char;
  tab.CaretLine = editor.CaretXY().Line;
  tab.TopLine = editor.TopLine();
  tab.LeftColumn = editor.horizontalScrollBar()->value() + 1;
  for (int number = 0; number <= 9; ++number) {
    TBufferCoord mark;
    if (editor.GetBookmark(number, mark)) tab.Bookmarks.push_back({number, mark.Char, mark.Line});
  }
  return tab;
}

void RestoreView(TSynEdit& editor, const TTabMemory& tab) {
  for (const TBookmarkMemory& mark : tab.Bookmarks)
    editor.SetBookmark(mark.Number, {mark.Char, mark.Line});
  editor.SetCaretXY({tab.CaretChar, tab.CaretLine});
  editor.SetTopLine(tab.TopLine);
  editor.horizontalScrollBar()->setValue(tab.LeftColumn - 1);
}

}  // namespace

void TfrmMain::UseSettingsFile(std::string path) {
  FSettingsFile = std::move(path);
  TSettingsRead read = ReadWindowSettings(FSettingsFile);
  *FSettings = std::move(read.Settings);
  QStringList errors;
  if (!read.Error.empty()) {
    errors.append(DisplayText(read.Error));
    // Replaced at once, so that the next start does not report it again.
    try {
      WriteWindowSettings(FSettingsFile, *FSettings);
    } catch (const std::exception& error) {
      errors.append(DisplayText(error.what()));
    }
  }
  RestoreWindowPlace();
  RestoreHistories();
  // Shown once the window is up.
  if (!errors.isEmpty()) {
    QTimer::singleShot(0, this, [this, errors] {
      for (const QString& error : errors)
        FPrompts->ShowError(this, error);
    });
  }
}

void TfrmMain::OpenAtStart(const std::optional<std::string>& named) {
  const std::string path = named ? *named : FSettings->LastMainIniFile();
  if (path.empty()) return;
  if (!named && !FileStampOf(path).Exists) return;  // moved or deleted since: start empty
  if (!Guarded([this, &path] { OpenMainIniFile(path); })) return;
  if (const TCatalogueMemory* session = FSettings->CatalogueOf(path)) RestoreSession(*session);
}

std::string TfrmMain::OpenMainIniFolder() const {
  const std::string mainIni = FMainIniFile.empty() ? FSettings->LastMainIniFile() : FMainIniFile;
  if (mainIni.empty()) return FProgramDir;
  const std::filesystem::path folder = std::filesystem::path(mainIni).parent_path();
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : FProgramDir;
}

void TfrmMain::RestoreWindowPlace() {
  const TWindowSettings& settings = *FSettings;
  if (settings.Geometry) {
    setGeometry(FitToWorkArea(*settings.Geometry, WorkAreaFor(*settings.Geometry)));
  } else {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) setGeometry(FirstStartGeometry(primary->availableGeometry()));
  }
  if (settings.Maximised) setWindowState(windowState() | Qt::WindowMaximized);
  if (settings.SplitterSizes.size() == 2) {
    if (auto* splitter = findChild<QSplitter*>(kSplitterName))
      splitter->setSizes({settings.SplitterSizes[0], settings.SplitterSizes[1]});
  }
  if (settings.ResultsGeometry) {
    FResults->Results()->setGeometry(FitToWorkArea(*settings.ResultsGeometry,
                                                   WorkAreaFor(*settings.ResultsGeometry),
                                                   FResults->Results()->minimumSize()));
  }
}

void TfrmMain::RestoreHistories() {
  const TWindowSettings& settings = *FSettings;
  // Remembered oldest first, so that the latest ends first again.
  for (auto term = settings.GrepTerms.rbegin(); term != settings.GrepTerms.rend(); ++term)
    FResults->Terms().Remember(*term);
  FSearchMemory.LastSearchFor = settings.SearchFor;
  FSearchMemory.LastSearchForHistory = settings.SearchForHistory;
  FSearchMemory.LastReplaceWith = settings.ReplaceWith;
  FSearchMemory.LastReplaceWithHistory = settings.ReplaceWithHistory;
}

TCatalogueMemory TfrmMain::SessionOfCatalogue() const {
  TCatalogueMemory session{FMainIniFile, {}, {}, FScriptTabs->Bar()->currentIndex()};
  for (const QTreeWidgetItem* node : FTree->NodesInTreeOrder()) {
    if (PayloadOf(node) == nullptr && node->isExpanded())
      session.OpenFolders.push_back(FolderPath(node));
  }
  for (const std::unique_ptr<TScriptView>& view : FScriptTabs->Views())
    session.Tabs.push_back(TabMemoryOf(*view));
  return session;
}

void TfrmMain::RememberSession() {
  if (!FMainIniFile.empty()) FSettings->Remember(SessionOfCatalogue());
}

void TfrmMain::RestoreSession(const TCatalogueMemory& session) {
  for (QTreeWidgetItem* node : FTree->NodesInTreeOrder()) {
    if (PayloadOf(node) == nullptr) {
      node->setExpanded(std::find(session.OpenFolders.begin(), session.OpenFolders.end(),
                                  FolderPath(node)) != session.OpenFolders.end());
    }
  }
  QStringList gone;
  // Null for a script that is gone or could not be read (its error shown).
  const auto reopen = [this, &gone](const TTabMemory& tab) -> TScriptView* {
    const TScriptNodeInfo script{tab.ScriptFile, tab.IsPlainText, tab.SectionName};
    const QTreeWidgetItem* node = FTree->NodeOf(script);
    if (node == nullptr || !FileStampOf(script.ScriptFile).Exists) {
      gone.append(DisplayText(script.ScriptFile));
      return nullptr;
    }
    TScriptView* view = FScriptTabs->OpenScript(*PayloadOf(node));
    if (view != nullptr) RestoreView(*view->Editor(), tab);
    return view;
  };
  std::vector<TScriptView*> views;  // one per remembered tab
  for (const TTabMemory& tab : session.Tabs)
    views.push_back(reopen(tab));
  if (session.CurrentTab >= 0 && static_cast<std::size_t>(session.CurrentTab) < views.size()) {
    if (const int index = FScriptTabs->TabOf(views[static_cast<std::size_t>(session.CurrentTab)]);
        index >= 0)
      FScriptTabs->Bar()->setCurrentIndex(index);
  }
  if (!gone.isEmpty()) {
    FStatus->SetActionStatus((gone.size() == 1
                                  ? QStringLiteral("Not reopened, the script is gone: ")
                                  : QStringLiteral("Not reopened, the scripts are gone: ")) +
                             gone.join(QStringLiteral(", ")));
  }
}

void TfrmMain::SaveSettings() {
  RememberSession();
  TWindowSettings& settings = *FSettings;
  settings.Geometry = normalGeometry();
  settings.Maximised = isMaximized();
  if (const auto* splitter = findChild<QSplitter*>(kSplitterName)) {
    const QList<int> sizes = splitter->sizes();
    settings.SplitterSizes.assign(sizes.begin(), sizes.end());
  }
  settings.ResultsGeometry = FResults->Results()->geometry();
  settings.GrepTerms = FResults->Terms().Terms();
  settings.SearchFor = FSearchMemory.LastSearchFor;
  settings.SearchForHistory = FSearchMemory.LastSearchForHistory;
  settings.ReplaceWith = FSearchMemory.LastReplaceWith;
  settings.ReplaceWithHistory = FSearchMemory.LastReplaceWithHistory;
  if (!FSettingsFile.empty()) Guarded([this] { WriteWindowSettings(FSettingsFile, *FSettings); });
}

}  // namespace zolt
