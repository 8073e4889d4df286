/*
 * Copies the main window's remembered state between the widgets and a TWindowSettings value, and
 * writes that value to the settings file. UseSettingsFile must come first: it reads the file,
 * places the window and restores the search histories. A session of open folders and tabs is
 * restored later by RestoreSessionOf, once the tree of that main INI file exists. TakeWindowState
 * gathers everything back from the widgets, both for Save and for the one-shot timer that SaveSoon
 * starts on each tab change. Nothing is written while the settings file path is empty.
 */
#include "WindowMemory.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "ResultsLists.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "SearchMemory.h"
#include "UserPrompts.h"
#include "WindowSettings.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "platform/AnsiCodec.h"
#include "platform/FileIO.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

// How long after the tabs change they are written: a burst of openings writes once.
constexpr int kSaveSoonMs = 1000;

// The splitter is found by this object name; with no child of that name its sizes are neither
// restored nor taken.
const QString kSplitterName = QStringLiteral("Splitter1");

// The work area of the screen that shows most of rect; the primary screen's when none does.
QRect WorkAreaFor(const QRect& rect) {
  // Found by the rectangle's centre; when no screen is there, for example one unplugged since, the
  // primary screen is used.
  QScreen* screen = QGuiApplication::screenAt(rect.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all the rectangle is its own work area.
  return screen != nullptr ? screen->availableGeometry() : rect;
}

// A folder node as the texts of the nodes from the root down to it.
QString FolderPath(const QTreeWidgetItem* node) {
  // For example a folder b under a folder a gives "a/b"; two folders with the same path are not
  // told apart.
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
  // The scroll bar counts from 0 and the remembered column from 1; RestoreView subtracts the 1
  // again.
  tab.LeftColumn = editor.horizontalScrollBar()->value() + 1;
  // Bookmarks 0 to 9 are asked for one by one; only those that are set are kept, with their
  // number.
  for (int number = 0; number <= 9; ++number) {
    TBufferCoord mark;
    if (editor.GetBookmark(number, mark)) tab.Bookmarks.push_back({number, mark.Char, mark.Line});
  }
  // Only each folded range's first line is kept; RestoreView folds by that line again.
  for (const TFoldRange& fold : editor.Folds())
    tab.FoldedLines.push_back(fold.First);
  return tab;
}

void RestoreView(TSynEdit& editor, const TTabMemory& tab) {
  for (const TBookmarkMemory& mark : tab.Bookmarks)
    editor.SetBookmark(mark.Number, {mark.Char, mark.Line});
  // Folded before the caret is placed: a line that is no longer a range's first folds nothing.
  for (const int line : tab.FoldedLines)
    editor.Fold(line);
  // Caret first, then top line and column, so the remembered scroll position is what shows even if
  // placing the caret scrolled.
  editor.SetCaretXY({tab.CaretChar, tab.CaretLine});
  editor.SetTopLine(tab.TopLine);
  editor.horizontalScrollBar()->setValue(tab.LeftColumn - 1);
}

}  // namespace

TWindowMemory::TWindowMemory(const TContext& context)
    : FContext(context), FSettings(std::make_unique<TWindowSettings>()) {
  FSaveTimer.setSingleShot(true);
  FSaveTimer.setInterval(kSaveSoonMs);
  // A failure here only reaches the status bar, since no one asked for this write; Save shows its
  // errors in a box instead.
  QObject::connect(&FSaveTimer, &QTimer::timeout, [this] {
    // The state is taken at the moment of writing, so the file gets the tabs as they are then, not
    // as they were when SaveSoon was called.
    TakeWindowState();
    try {
      WriteWindowSettings(FSettingsFile, *FSettings);
    } catch (const std::exception& error) {
      FContext.Status.SetActionStatus(DisplayText(error.what()));
    }
  });
  // The timer is the connection's context: it goes with this object.
  QObject::connect(&FContext.Tabs, &TScriptTabs::currentChanged, &FSaveTimer,
                   [this] { SaveSoon(); });
}

TWindowMemory::~TWindowMemory() = default;

void TWindowMemory::UseSettingsFile(std::string path) {
  FSettingsFile = std::move(path);
  // The settings are replaced whole, so anything the file lacks takes its default.
  TSettingsRead read = ReadWindowSettings(FSettingsFile);
  *FSettings = std::move(read.Settings);
  QStringList errors;
  // On a read error the defaults are written straight over the file; if that write fails too, both
  // texts are shown.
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
    // errors is captured by copy because this call returns long before the lambda runs; with the
    // window as context, it is dropped if the window goes first.
    QTimer::singleShot(0, &FContext.Window, [this, errors] {
      for (const QString& error : errors)
        FContext.Prompts.ShowError(&FContext.Window, error);
    });
  }
}

// A named file wins even if it does not exist; only the remembered one is checked on disk.
std::string TWindowMemory::MainIniAtStart(const std::optional<std::string>& named) const {
  if (named) return *named;
  const std::string last = FSettings->LastMainIniFile();
  // Moved or deleted since: start empty.
  return !last.empty() && FileStampOf(last).Exists ? last : std::string();
}

void TWindowMemory::RestoreSessionOf(const std::string& mainIniFile) {
  if (const TCatalogueMemory* session = FSettings->CatalogueOf(mainIniFile))
    RestoreSession(*session);
}

// Falls back to the program's folder when no main INI file is in use or remembered, or when its
// folder no longer exists; the error_code form keeps is_directory from throwing.
std::string TWindowMemory::OpenMainIniFolder() const {
  const std::string& inUse = FContext.MainIniFile;
  const std::string mainIni = inUse.empty() ? FSettings->LastMainIniFile() : inUse;
  if (mainIni.empty()) return FContext.ProgramDir;
  const std::filesystem::path folder = std::filesystem::path(mainIni).parent_path();
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : FContext.ProgramDir;
}

void TWindowMemory::RestoreWindowPlace() {
  const TWindowSettings& settings = *FSettings;
  QMainWindow& window = FContext.Window;
  // A remembered geometry is fitted to the screen it falls on now, so it is not left off screen;
  // without one, the first-start size on the primary screen.
  if (settings.Geometry) {
    window.setGeometry(FitToWorkArea(*settings.Geometry, WorkAreaFor(*settings.Geometry)));
  } else {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) window.setGeometry(FirstStartGeometry(primary->availableGeometry()));
  }
  // Maximised is added after the normal geometry is set, so leaving the maximised state returns to
  // the remembered size.
  if (settings.Maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
  // Only exactly two sizes are applied; any other count read from the file is ignored.
  if (settings.SplitterSizes.size() == 2) {
    if (auto* splitter = window.findChild<QSplitter*>(kSplitterName))
      splitter->setSizes({settings.SplitterSizes[0], settings.SplitterSizes[1]});
  }
  if (settings.ResultsGeometry) {
    // Fitted with the results window's own minimum size as the smallest it may become.
    FContext.Results.Results()->setGeometry(
        FitToWorkArea(*settings.ResultsGeometry, WorkAreaFor(*settings.ResultsGeometry),
                      FContext.Results.Results()->minimumSize()));
  }
}

void TWindowMemory::RestoreHistories() {
  const TWindowSettings& settings = *FSettings;
  // Remembered oldest first, so that the latest ends first again.
  for (auto term = settings.GrepTerms.rbegin(); term != settings.GrepTerms.rend(); ++term)
    FContext.Results.Terms().Remember(*term);
  FContext.Search.LastSearchFor = QString::fromStdString(settings.SearchFor);
  FContext.Search.LastSearchForHistory = QString::fromStdString(settings.SearchForHistory);
  FContext.Search.LastReplaceWith = QString::fromStdString(settings.ReplaceWith);
  FContext.Search.LastReplaceWithHistory = QString::fromStdString(settings.ReplaceWithHistory);
}

TCatalogueMemory TWindowMemory::SessionOfCatalogue() const {
  // CurrentTab is the tab bar's index, -1 when there are no tabs; folders and tabs are added
  // below.
  TCatalogueMemory session{FContext.MainIniFile, {}, {}, FContext.Tabs.Bar()->currentIndex()};
  for (const QTreeWidgetItem* node : FContext.Tree.NodesInTreeOrder()) {
    // A node without payload is a folder; only expanded ones are kept, as slash-joined paths.
    if (PayloadOf(node) == nullptr && node->isExpanded())
      session.OpenFolders.push_back(FolderPath(node));
  }
  for (const std::unique_ptr<TScriptView>& view : FContext.Tabs.Views())
    session.Tabs.push_back(TabMemoryOf(*view));
  return session;
}

void TWindowMemory::RememberSession() {
  // With no main INI file in use there is nothing to key the session by, so nothing is remembered.
  if (!FContext.MainIniFile.empty()) FSettings->Remember(SessionOfCatalogue());
}

void TWindowMemory::RestoreSession(const TCatalogueMemory& session) {
  // Every folder node is set, collapsing those not in the list, so the tree matches the session
  // and not what was open before.
  for (QTreeWidgetItem* node : FContext.Tree.NodesInTreeOrder()) {
    if (PayloadOf(node) == nullptr) {
      node->setExpanded(std::find(session.OpenFolders.begin(), session.OpenFolders.end(),
                                  FolderPath(node)) != session.OpenFolders.end());
    }
  }
  QStringList gone;
  // Null for a script that is gone or could not be read (its error shown).
  const auto reopen = [this, &gone](const TTabMemory& tab) -> TScriptView* {
    const TScriptNodeInfo script{tab.ScriptFile, tab.IsPlainText, tab.SectionName};
    const QTreeWidgetItem* node = FContext.Tree.NodeOf(script);
    // A script whose node is no longer in the tree, or whose file is no longer on disk, is only
    // named; the other tabs still open.
    if (node == nullptr || !FileStampOf(script.ScriptFile).Exists) {
      gone.append(DisplayText(script.ScriptFile));
      return nullptr;
    }
    TScriptView* view = FContext.Tabs.OpenScript(*PayloadOf(node));
    if (view != nullptr) RestoreView(*view->Editor(), tab);
    return view;
  };
  std::vector<TScriptView*> views;  // one per remembered tab
  for (const TTabMemory& tab : session.Tabs)
    views.push_back(reopen(tab));
  // views keeps a slot for each remembered tab, null for failures, so CurrentTab still indexes it;
  // the bar index is looked up because skipped tabs shift positions. For example with tabs A, B, C
  // and A gone, CurrentTab 2 picks C, at bar index 1 if no other tabs are open.
  if (session.CurrentTab >= 0 && static_cast<std::size_t>(session.CurrentTab) < views.size()) {
    if (const int index = FContext.Tabs.TabOf(views[static_cast<std::size_t>(session.CurrentTab)]);
        index >= 0)
      FContext.Tabs.Bar()->setCurrentIndex(index);
  }
  if (!gone.isEmpty()) {
    // One name or several decide the singular or plural text.
    FContext.Status.SetActionStatus((gone.size() == 1
                                         ? QStringLiteral("Not reopened, the script is gone: ")
                                         : QStringLiteral("Not reopened, the scripts are gone: ")) +
                                    gone.join(QStringLiteral(", ")));
  }
}

void TWindowMemory::Save() {
  // A pending timed write is stopped: it would only repeat this one.
  FSaveTimer.stop();
  TakeWindowState();
  // The widgets' state is taken into the settings even with no file in use; only the write is
  // skipped.
  if (FSettingsFile.empty()) return;
  // Unlike the timed write, a failure here is shown over the window by RunGuarded.
  RunGuarded(FContext.Prompts, &FContext.Window,
             [this] { WriteWindowSettings(FSettingsFile, *FSettings); });
}

void TWindowMemory::SaveSoon() {
  if (!FSettingsFile.empty()) FSaveTimer.start();
}

void TWindowMemory::TakeWindowState() {
  RememberSession();
  TWindowSettings& settings = *FSettings;
  // normalGeometry is the size and place outside the maximised state, so a maximised window still
  // remembers where it returns to.
  settings.Geometry = FContext.Window.normalGeometry();
  settings.Maximised = FContext.Window.isMaximized();
  if (const auto* splitter = FContext.Window.findChild<QSplitter*>(kSplitterName)) {
    const QList<int> sizes = splitter->sizes();
    settings.SplitterSizes.assign(sizes.begin(), sizes.end());
  }
  settings.ResultsGeometry = FContext.Results.Results()->geometry();
  settings.GrepTerms = FContext.Results.Terms().Terms();
  settings.SearchFor = FContext.Search.LastSearchFor.toStdString();
  settings.SearchForHistory = FContext.Search.LastSearchForHistory.toStdString();
  settings.ReplaceWith = FContext.Search.LastReplaceWith.toStdString();
  settings.ReplaceWithHistory = FContext.Search.LastReplaceWithHistory.toStdString();
}

}  // namespace zolt
