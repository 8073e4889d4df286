/*
 * Reads and writes the window settings as an INI file through QSettings, and computes the window's
 * first and fitted geometry. The file has a Version key, a Window group, a History group and an
 * array of Catalogues, each with its open folders and an array of Tabs, each tab with Bookmarks
 * and Folds. Reading drops entries that lack their key value and uses defaults for numbers it
 * cannot read; a missing file is a first start, any other read failure gives defaults with an
 * error text. Writing goes to a file named with the process id, which is then renamed over the
 * target.
 */
#include "WindowSettings.h"

#include <unistd.h>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileIO.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

// A file of another version, or one that lost its first lines, counts as damaged.
constexpr int kVersion = 1;

// File names and search texts are stored as QByteArray values, so the std::string bytes are
// written without a text conversion.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string BytesValue(const QSettings& file, const QString& key) {
  return file.value(key).toByteArray().toStdString();
}

// A missing or non-number value gives fallback, so a damaged entry keeps its default.
int IntValue(const QSettings& file, const QString& key, int fallback) {
  bool ok = false;
  const int value = file.value(key).toInt(&ok);
  return ok ? value : fallback;
}

// An invalid rectangle, as a missing key gives, counts as none; so does a stored one of zero width
// or height.
std::optional<QRect> RectValue(const QSettings& file, const QString& key) {
  const QRect rect = file.value(key).toRect();
  if (!rect.isValid()) return std::nullopt;
  return rect;
}

// decodeName turns the path bytes into a QString the way the platform encodes file names.
QString SettingsPath(const std::string& path) {
  return QFile::decodeName(Bytes(path));
}

void WriteBookmarks(QSettings& file, const std::vector<TBookmarkMemory>& bookmarks) {
  file.beginWriteArray(QStringLiteral("Bookmarks"), static_cast<int>(bookmarks.size()));
  for (std::size_t i = 0; i < bookmarks.size(); ++i) {
    file.setArrayIndex(static_cast<int>(i));
    file.setValue(QStringLiteral("Number"), bookmarks[i].Number);
    file.setValue(QStringLiteral("Char"), bookmarks[i].Char);
    file.setValue(QStringLiteral("Line"), bookmarks[i].Line);
  }
  file.endArray();
}

std::vector<TBookmarkMemory> ReadBookmarks(QSettings& file) {
  std::vector<TBookmarkMemory> bookmarks;
  const int count = file.beginReadArray(QStringLiteral("Bookmarks"));
  for (int i = 0; i < count; ++i) {
    file.setArrayIndex(i);
    const TBookmarkMemory bookmark{IntValue(file, QStringLiteral("Number"), -1),
                                   IntValue(file, QStringLiteral("Char"), 1),
                                   IntValue(file, QStringLiteral("Line"), 1)};
    if (bookmark.Number >= 0 && bookmark.Number <= 9) bookmarks.push_back(bookmark);
  }
  file.endArray();
  return bookmarks;
}

void WriteFoldedLines(QSettings& file, const std::vector<int>& lines) {
  // Nothing is written when nothing is folded; reading the missing key then gives an empty list.
  if (lines.empty()) return;
  QStringList numbers;
  for (const int line : lines)
    numbers.append(QString::number(line));
  file.setValue(QStringLiteral("Folds"), numbers);
}

std::vector<int> ReadFoldedLines(const QSettings& file) {
  std::vector<int> lines;
  // Folds are stored as a list of numbers as text; entries that are not numbers, and lines below
  // 1, are skipped.
  for (const QString& number : file.value(QStringLiteral("Folds")).toStringList()) {
    bool ok = false;
    const int line = number.toInt(&ok);
    if (ok && line > 0) lines.push_back(line);
  }
  return lines;
}

void WriteTabs(QSettings& file, const std::vector<TTabMemory>& tabs) {
  file.beginWriteArray(QStringLiteral("Tabs"), static_cast<int>(tabs.size()));
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const TTabMemory& tab = tabs[i];
    file.setArrayIndex(static_cast<int>(i));
    file.setValue(QStringLiteral("File"), Bytes(tab.ScriptFile));
    file.setValue(QStringLiteral("Section"), Bytes(tab.SectionName));
    file.setValue(QStringLiteral("Plain"), tab.IsPlainText);
    file.setValue(QStringLiteral("CaretChar"), tab.CaretChar);
    file.setValue(QStringLiteral("CaretLine"), tab.CaretLine);
    file.setValue(QStringLiteral("TopLine"), tab.TopLine);
    file.setValue(QStringLiteral("LeftColumn"), tab.LeftColumn);
    WriteBookmarks(file, tab.Bookmarks);
    WriteFoldedLines(file, tab.FoldedLines);
  }
  file.endArray();
}

std::vector<TTabMemory> ReadTabs(QSettings& file) {
  std::vector<TTabMemory> tabs;
  const int count = file.beginReadArray(QStringLiteral("Tabs"));
  for (int i = 0; i < count; ++i) {
    file.setArrayIndex(i);
    TTabMemory tab;
    tab.ScriptFile = BytesValue(file, QStringLiteral("File"));
    tab.SectionName = BytesValue(file, QStringLiteral("Section"));
    tab.IsPlainText = file.value(QStringLiteral("Plain")).toBool();
    tab.CaretChar = IntValue(file, QStringLiteral("CaretChar"), 1);
    tab.CaretLine = IntValue(file, QStringLiteral("CaretLine"), 1);
    tab.TopLine = IntValue(file, QStringLiteral("TopLine"), 1);
    tab.LeftColumn = IntValue(file, QStringLiteral("LeftColumn"), 1);
    tab.Bookmarks = ReadBookmarks(file);
    tab.FoldedLines = ReadFoldedLines(file);
    // A tab without a file name is dropped.
    if (!tab.ScriptFile.empty()) tabs.push_back(std::move(tab));
  }
  file.endArray();
  return tabs;
}

void WriteCatalogues(QSettings& file, const std::vector<TCatalogueMemory>& catalogues) {
  file.beginWriteArray(QStringLiteral("Catalogues"), static_cast<int>(catalogues.size()));
  for (std::size_t i = 0; i < catalogues.size(); ++i) {
    const TCatalogueMemory& catalogue = catalogues[i];
    file.setArrayIndex(static_cast<int>(i));
    file.setValue(QStringLiteral("MainIni"), Bytes(catalogue.MainIniFile));
    file.setValue(QStringLiteral("OpenFolders"),
                  QStringList(catalogue.OpenFolders.begin(), catalogue.OpenFolders.end()));
    file.setValue(QStringLiteral("CurrentTab"), catalogue.CurrentTab);
    WriteTabs(file, catalogue.Tabs);
  }
  file.endArray();
}

std::vector<TCatalogueMemory> ReadCatalogues(QSettings& file) {
  std::vector<TCatalogueMemory> catalogues;
  const int count = file.beginReadArray(QStringLiteral("Catalogues"));
  // Reading stops once kCatalogues are kept, so a file holding more cannot grow the list past the
  // limit Remember keeps.
  for (int i = 0; i < count && catalogues.size() < TWindowSettings::kCatalogues; ++i) {
    file.setArrayIndex(i);
    TCatalogueMemory catalogue;
    catalogue.MainIniFile = BytesValue(file, QStringLiteral("MainIni"));
    const QStringList folders = file.value(QStringLiteral("OpenFolders")).toStringList();
    catalogue.OpenFolders.assign(folders.begin(), folders.end());
    catalogue.Tabs = ReadTabs(file);
    // CurrentTab is kept within the tabs actually read: for example 5 with three tabs becomes 2,
    // any value with no tabs becomes -1, and a missing one is -1.
    catalogue.CurrentTab = std::clamp(IntValue(file, QStringLiteral("CurrentTab"), -1), -1,
                                      static_cast<int>(catalogue.Tabs.size()) - 1);
    // A catalogue without its main INI file is dropped, with its tabs.
    if (!catalogue.MainIniFile.empty()) catalogues.push_back(std::move(catalogue));
  }
  file.endArray();
  return catalogues;
}

void WriteHistory(QSettings& file, const TWindowSettings& settings) {
  file.beginGroup(QStringLiteral("History"));
  // Each term is an array entry of its own, in the order held, and read back in that order.
  file.beginWriteArray(QStringLiteral("GrepTerms"), static_cast<int>(settings.GrepTerms.size()));
  for (std::size_t i = 0; i < settings.GrepTerms.size(); ++i) {
    file.setArrayIndex(static_cast<int>(i));
    file.setValue(QStringLiteral("Term"), Bytes(settings.GrepTerms[i]));
  }
  file.endArray();
  file.setValue(QStringLiteral("SearchFor"), Bytes(settings.SearchFor));
  file.setValue(QStringLiteral("SearchForHistory"), Bytes(settings.SearchForHistory));
  file.setValue(QStringLiteral("ReplaceWith"), Bytes(settings.ReplaceWith));
  file.setValue(QStringLiteral("ReplaceWithHistory"), Bytes(settings.ReplaceWithHistory));
  file.endGroup();
}

void ReadHistory(QSettings& file, TWindowSettings& settings) {
  file.beginGroup(QStringLiteral("History"));
  const int count = file.beginReadArray(QStringLiteral("GrepTerms"));
  for (int i = 0; i < count; ++i) {
    file.setArrayIndex(i);
    std::string term = BytesValue(file, QStringLiteral("Term"));
    // Empty terms are skipped.
    if (!term.empty()) settings.GrepTerms.push_back(std::move(term));
  }
  file.endArray();
  settings.SearchFor = BytesValue(file, QStringLiteral("SearchFor"));
  settings.SearchForHistory = BytesValue(file, QStringLiteral("SearchForHistory"));
  settings.ReplaceWith = BytesValue(file, QStringLiteral("ReplaceWith"));
  settings.ReplaceWithHistory = BytesValue(file, QStringLiteral("ReplaceWithHistory"));
  file.endGroup();
}

void WriteWindow(QSettings& file, const TWindowSettings& settings) {
  file.beginGroup(QStringLiteral("Window"));
  // Geometry and the results rectangle are written only when known, so reading the missing key
  // back gives none; Maximised is always written.
  if (settings.Geometry) file.setValue(QStringLiteral("Geometry"), *settings.Geometry);
  file.setValue(QStringLiteral("Maximised"), settings.Maximised);
  if (!settings.SplitterSizes.empty()) {
    QVariantList sizes;
    for (const int size : settings.SplitterSizes)
      sizes.append(size);
    file.setValue(QStringLiteral("Splitter"), sizes);
  }
  if (settings.ResultsGeometry) file.setValue(QStringLiteral("Results"), *settings.ResultsGeometry);
  file.endGroup();
}

void ReadWindow(QSettings& file, TWindowSettings& settings) {
  file.beginGroup(QStringLiteral("Window"));
  settings.Geometry = RectValue(file, QStringLiteral("Geometry"));
  settings.Maximised = file.value(QStringLiteral("Maximised")).toBool();
  for (const QVariant& size : file.value(QStringLiteral("Splitter")).toList()) {
    bool ok = false;
    const int value = size.toInt(&ok);
    // Negative or non-number sizes are dropped; how many remain decides whether TWindowMemory
    // applies them.
    if (ok && value >= 0) settings.SplitterSizes.push_back(value);
  }
  settings.ResultsGeometry = RectValue(file, QStringLiteral("Results"));
  file.endGroup();
}

// Why the settings could not be written to path, as near as the system tells.
int WriteErrorOf(const std::string& path) {
  // When the folder cannot be written, access leaves the reason in errno, for example EACCES; when
  // it can, the failure is reported as a general I/O error, EIO.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (::access(folder.c_str(), W_OK) != 0) return errno;
  return EIO;
}

}  // namespace

// Remember puts the latest catalogue at the front, so the front one is the last main INI file
// used.
std::string TWindowSettings::LastMainIniFile() const {
  return Catalogues.empty() ? std::string() : Catalogues.front().MainIniFile;
}

const TCatalogueMemory* TWindowSettings::CatalogueOf(const std::string& mainIniFile) const {
  const auto found = std::find_if(Catalogues.begin(), Catalogues.end(), [&](const auto& kept) {
    return kept.MainIniFile == mainIniFile;
  });
  return found == Catalogues.end() ? nullptr : &*found;
}

// Any earlier entry for the same file is removed, the new one goes to the front, and those beyond
// kCatalogues fall off the end; with a full list, remembering a file already held moves it to the
// front without dropping another.
void TWindowSettings::Remember(TCatalogueMemory catalogue) {
  std::erase_if(Catalogues,
                [&](const auto& kept) { return kept.MainIniFile == catalogue.MainIniFile; });
  Catalogues.insert(Catalogues.begin(), std::move(catalogue));
  if (Catalogues.size() > kCatalogues) Catalogues.resize(kCatalogues);
}

TSettingsRead ReadWindowSettings(const std::string& path) {
  TSettingsRead read;
  // ENOENT alone means a first start, giving defaults and no error; any other error code becomes
  // the message.
  const int unreadable = ReadableFileError(path);
  if (unreadable == ENOENT) return read;  // a first start
  if (unreadable != 0) {
    read.Error = FileErrorMessage("Cannot read the settings file %s", path, unreadable) +
                 ". The window starts with new settings.";
    return read;
  }
  QSettings file(SettingsPath(path), QSettings::IniFormat);
  // A file QSettings cannot parse, or whose Version is missing (read as 0) or different, is
  // reported as damaged.
  if (file.status() != QSettings::NoError ||
      IntValue(file, QStringLiteral("Version"), 0) != kVersion) {
    read.Error = FormatMessage(
        "Cannot read the settings file %s: it is damaged. The window starts with new settings.",
        {path});
    return read;
  }
  // read.Settings starts as defaults and is filled group by group, only from a file that passed
  // the checks above.
  ReadWindow(file, read.Settings);
  ReadHistory(file, read.Settings);
  read.Settings.Catalogues = ReadCatalogues(file);
  return read;
}

void WriteWindowSettings(const std::string& path, const TWindowSettings& settings) {
  std::error_code folderError;
  // The folder is made first, since it may not exist yet; if that fails, nothing is written and
  // the error is raised.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
  if (folderError) RaiseFileError("Unable to write to %s", path, folderError.value());
  // Written under a name of its own (of this process: two windows may close at once) and then
  // renamed, so that nothing of a damaged or unreadable file before it can stand in the way.
  const std::string fresh = path + ".new-" + std::to_string(::getpid());
  // A file left with this name by an earlier run is removed, so QSettings does not carry its old
  // keys into the new file.
  std::remove(fresh.c_str());
  {
    QSettings file(SettingsPath(fresh), QSettings::IniFormat);
    file.setValue(QStringLiteral("Version"), kVersion);
    WriteWindow(file, settings);
    WriteHistory(file, settings);
    WriteCatalogues(file, settings.Catalogues);
    // sync writes the file now so its status can be checked; the block ends the QSettings object
    // before the rename.
    file.sync();
    if (file.status() != QSettings::NoError)
      RaiseFileError("Unable to write to %s", path, WriteErrorOf(path));
  }
  // rename replaces the target in one step; on failure errno is kept before remove can change it,
  // and the new file is removed.
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(fresh.c_str());
    RaiseFileError("Unable to write to %s", path, error);
  }
}

std::string DefaultSettingsFile() {
  // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise HOME with .config, and with
  // HOME unset as well the base is "/.config".
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.config";
  }
  return base + "/zoltscript/zoltscript.ini";
}

QRect FirstStartGeometry(const QRect& workArea) {
  // Four fifths of a large screen; the whole of a small one.
  const int width = std::min(workArea.width(), std::max(1000, workArea.width() * 4 / 5));
  const int height = std::min(workArea.height(), std::max(700, workArea.height() * 4 / 5));
  // The minimum size wins even over a work area smaller than it.
  QRect geometry(0, 0, std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
  geometry.moveCenter(workArea.center());
  return geometry;
}

QRect FitToWorkArea(const QRect& saved, const QRect& workArea, QSize smallest) {
  // The size is clamped between smallest and the work area, never below smallest, and then the
  // place, so the window lies inside; one larger than the area gets its left or top edge at the
  // area's. For example 800 wide at left 900 in an area from 0, 1024 wide, is moved to left 224.
  QRect fitted(saved.topLeft(), QSize(std::clamp(saved.width(), smallest.width(),
                                                 std::max(workArea.width(), smallest.width())),
                                      std::clamp(saved.height(), smallest.height(),
                                                 std::max(workArea.height(), smallest.height()))));
  fitted.moveLeft(std::clamp(fitted.left(), workArea.left(),
                             std::max(workArea.left(), workArea.right() + 1 - fitted.width())));
  fitted.moveTop(std::clamp(fitted.top(), workArea.top(),
                            std::max(workArea.top(), workArea.bottom() + 1 - fitted.height())));
  return fitted;
}

}  // namespace zolt
