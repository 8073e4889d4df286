/*
 * Shows search hits in a read-only UTF-8 editor and lets the user open one. Rows arrive through
 * AddResult, ShowProgress or ShowList; each is kept as a TResultRow beside its editor line, and
 * that line's object is the hit's TGrepInfo. FRows drives both the gutter text and, through a
 * lookup lambda, the highlighter that marks the match. BeginSearch or BeginUses clears state
 * before rows arrive, and ShowSummary or ShowCaption sets the caption afterwards. Choosing a row
 * selects it, records it for ChooseNextResult and emits resultChosen.
 */
#include "D_GrepResults.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <functional>

#include "editor/SynEdit.h"
#include "editor/SynHighlighter.h"
#include "platform/AnsiBytes.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "platform/TextEncoding.h"

namespace zolt {

// Marks the matched part of each result line; the rest of the line keeps the editor's colours.
class TGrepResultsHighlighter : public TSynCustomHighlighter {
 public:
  // match(lineIndex) gives the matched part of a line as (start, length).
  explicit TGrepResultsHighlighter(std::function<std::pair<int, int>(int)> match)
      : FMatch(std::move(match)) {
    // Only a background and bold are set; the foreground stays clNone, so matched text keeps the
    // editor's own colour.
    FMatchAttri = AddAttribute(std::make_unique<TSynHighlighterAttributes>("Match"));
    FMatchAttri->SetBackground(RGBColor(255, 236, 140));
    FMatchAttri->SetStyle(fsBold);
  }

  // No role maps to an attribute: this returns null for every index, and only the match gets
  // painted.
  TSynHighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
  TSynIdentChars WordCharSet() const override {
    // Letters and digits as std::isalnum judges them in the current C locale, plus the underscore.
    TSynIdentChars chars;
    for (int c = 0; c < 256; ++c)
      chars[static_cast<std::size_t>(c)] = std::isalnum(c) != 0 || c == '_';
    return chars;
  }
  std::string LanguageLabel() const override { return "Search results"; }
  bool AtLineEnd() const override { return FTokenStart >= static_cast<int>(FLine.size()); }
  // No state carries from one line to the next, because each line's cut comes from FMatch alone.
  // So the range is always 0, and RestoreRange and ClearRange do nothing.
  int CurrentRange() const override { return 0; }
  std::string_view TokenText() const override {
    return FLine.substr(static_cast<std::size_t>(FTokenStart),
                        static_cast<std::size_t>(FTokenEnd - FTokenStart));
  }
  TSynHighlighterAttributes* TokenAttribute() const override {
    // Only the token that spans exactly the matched part gets FMatchAttri; tokens before and after
    // it get null and keep the editor's colours.
    return FTokenStart == FMatchStart && FTokenEnd == FMatchEnd ? FMatchAttri : nullptr;
  }
  int TokenKind() const override { return TokenAttribute() ? 1 : 0; }
  int TokenStart() const override { return FTokenStart; }
  void NextToken() override {
    // At the end of the line FTokenEnd equals the size, so the next token starts there and
    // AtLineEnd turns true.
    FTokenStart = FTokenEnd;
    FindTokenEnd();
  }
  void BeginLine(std::string_view line, int lineNumber) override {
    FLine = line;
    // lineNumber goes straight to the lookup, which treats it as a 0-based index into FRows. The
    // clamps keep the match inside the line: with size 10, start 4 and length 20 become 4..10,
    // giving the tokens [0,4) and [4,10). A negative start becomes 0.
    const auto [start, length] = FMatch(lineNumber);
    const int size = static_cast<int>(line.size());
    FMatchStart = std::clamp(start, 0, size);
    FMatchEnd = std::clamp(start + length, FMatchStart, size);
    FTokenStart = 0;
    FindTokenEnd();
  }
  void RestoreRange(int) override {}
  void ClearRange() override {}

 private:
  // The line is cut before and after the matched part.
  void FindTokenEnd() {
    const int size = static_cast<int>(FLine.size());
    // A zero-length match makes FMatchStart equal FMatchEnd, so the middle branch never fires and
    // the rest of the line is one unmarked token.
    if (FTokenStart < FMatchStart) {
      FTokenEnd = FMatchStart;
    } else if (FTokenStart < FMatchEnd) {
      FTokenEnd = FMatchEnd;
    } else {
      FTokenEnd = size;
    }
  }

  std::function<std::pair<int, int>(int)> FMatch;
  TSynHighlighterAttributes* FMatchAttri;
  std::string_view FLine;
  int FMatchStart = 0;
  int FMatchEnd = 0;
  int FTokenStart = 0;
  int FTokenEnd = 0;
};

namespace {

// A script's text longer than this shows its end, which names the file.
constexpr std::size_t kMaxNameChars = 20;
constexpr char kEllipsis = '\x85';
// Room the caption leaves for the window's icon and buttons, in pixels.
constexpr int kCaptionReserve = 96;

// Example: a 30-character text becomes kEllipsis followed by its last 19 characters, 20 in all.
std::string NameForGutter(const std::string& text) {
  if (text.size() <= kMaxNameChars) return text;
  return kEllipsis + text.substr(text.size() - (kMaxNameChars - 1));
}

// Every count but 1 takes the plural form, so 0 reads as "0 matches".
std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

TdlgGrepRslts::TdlgGrepRslts(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      synMessages(new TSynEdit(this)),
      FEmptyNote(new QLabel(synMessages->viewport())),
      FHighlighter(std::make_unique<TGrepResultsHighlighter>([this](int index) {
        // Line indexes with no row give (0, 0), an empty match, so nothing is marked on them.
        if (index < 0 || static_cast<std::size_t>(index) >= FRows.size())
          return std::pair<int, int>(0, 0);
        const TResultRow& row = FRows[static_cast<std::size_t>(index)];
        return std::pair<int, int>(row.MatchStart, row.MatchLength);
      })) {
  setObjectName(QStringLiteral("dlgGrepRslts"));
  setWindowTitle(QStringLiteral("Search Results:"));
  // Resizable, and remembered between runs, for long lines and many results.
  resize(527, 117);
  setMinimumSize(200, 60);
  move(222, 524);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(synMessages);
  synMessages->SetReadOnly(true);
  synMessages->SetEncoding(TTextEncoding::Utf8);
  synMessages->SetSelectionMode(TSynSelectionMode::smLine);
  synMessages->SetHighlighter(FHighlighter.get());
  // The gutter width stays 0 until AddRow knows how wide the names and numbers are.
  synMessages->SetGutterText([this](int line) { return GutterText(line); }, 0);
  synMessages->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
    // Return and Enter both open the result on the caret's line. CaretXY is 1-based while rows are
    // 0-based.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    key = 0;
    ChooseResult(synMessages->CaretXY().Line - 1);
  };
  synMessages->OnContextMenu = [this](QMenu& menu) { FillContextMenu(menu); };
  connect(synMessages, &TSynEdit::doubleClicked, this, &TdlgGrepRslts::synMessagesDblClick);

  FEmptyNote->setAlignment(Qt::AlignCenter);
  // Fills the list whatever its size.
  auto* noteLayout = new QVBoxLayout(synMessages->viewport());
  noteLayout->setContentsMargins(0, 0, 0, 0);
  noteLayout->addWidget(FEmptyNote);
  FEmptyNote->setForegroundRole(QPalette::PlaceholderText);
  FEmptyNote->hide();
}

TdlgGrepRslts::~TdlgGrepRslts() {
  // The editor paints with the highlighter: let it go first.
  synMessages->SetHighlighter(nullptr);
}

void TdlgGrepRslts::ClearResults() {
  synMessages->Lines().Clear();
  FRows.clear();
  FScriptTexts.clear();
  // SIZE_MAX equals no script index, so the next row starts a new FScriptTexts entry.
  FLastScript = SIZE_MAX;
  FNameChars = 0;
  FNumberChars = 0;
  FChosen = -1;
  FEmptyNote->hide();
  // The gutter goes back to width 0 along with the name and number widths.
  synMessages->SetGutterText([this](int line) { return GutterText(line); }, 0);
}

void TdlgGrepRslts::BeginSearch(const std::string& term) {
  ClearResults();
  FTerm = term;
  FListsUses = false;
}

void TdlgGrepRslts::BeginUses(const std::string& name) {
  BeginSearch(name);
  // This is set after BeginSearch, which resets FListsUses to false.
  FListsUses = true;
}

int TdlgGrepRslts::CaptionRoomForDots(const QString& text) const {
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  const int room = width() - kCaptionReserve - metrics.horizontalAdvance(text);
  // Example: a width of 527, a caption text 300 px wide and 4 px dots give (527 - 96 - 300) / 4 =
  // 32 dots. Negative room gives 0, and max(1, ...) keeps a zero-width dot from dividing by zero.
  return std::max(0, room / std::max(1, metrics.horizontalAdvance(QLatin1Char('.'))));
}

void TdlgGrepRslts::ShowSearchCaption(const std::string& caption, int dots) {
  const QString text = DisplayText(caption);
  // The caller's dot count is capped at what fits in the caption.
  setWindowTitle(text + QString(std::min(dots, CaptionRoomForDots(text)), QLatin1Char('.')));
}

void TdlgGrepRslts::AddResult(const TGrepHit& hit) {
  AddRow(hit, hit.Encoding);
}

void TdlgGrepRslts::AddRow(const TGrepHit& hit, TTextEncoding lineEncoding) {
  // A new entry starts whenever the script differs from the previous row's. FScriptTexts thus
  // holds one entry per run of consecutive hits from a script, and ShowSummary counts those
  // entries.
  if (hit.Script != FLastScript || FScriptTexts.empty()) {
    FLastScript = hit.Script;
    FScriptTexts.push_back(NameForGutter(hit.ScriptText));
  }
  // A UTF-8 or pure ASCII line is already what the editor shows, so the hit's byte offsets hold as
  // they are.
  if (lineEncoding == TTextEncoding::Utf8 || IsAscii(hit.Line)) {
    FRows.push_back(
        {FScriptTexts.size() - 1, hit.Info.CaretPos.Line, hit.MatchStart, hit.MatchLength});
    synMessages->Lines().Add(hit.Line, std::make_shared<TGrepInfo>(hit.Info));
  } else {
    // The match moves as the characters before it grow into their UTF-8 forms.
    const std::string_view line = hit.Line;
    // The start is clamped into the line first. Example: if one character before the match grows
    // to two UTF-8 bytes, a match at byte 5 moves to byte 6; the length is measured the same way,
    // from the converted match bytes.
    const auto start = static_cast<std::size_t>(std::clamp(hit.MatchStart, 0, int(line.size())));
    const std::string before = AnsiToUtf8(line.substr(0, start));
    const std::string match =
        AnsiToUtf8(line.substr(start, static_cast<std::size_t>(std::max(0, hit.MatchLength))));
    FRows.push_back({FScriptTexts.size() - 1, hit.Info.CaretPos.Line,
                     static_cast<int>(before.size()), static_cast<int>(match.size())});
    synMessages->Lines().Add(AnsiToUtf8(line), std::make_shared<TGrepInfo>(hit.Info));
  }
  FEmptyNote->hide();
  const int nameChars = static_cast<int>(FScriptTexts.back().size());
  const int numberChars = static_cast<int>(std::to_string(hit.Info.CaretPos.Line).size());
  if (nameChars > FNameChars || numberChars > FNumberChars) {
    FNameChars = std::max(FNameChars, nameChars);
    FNumberChars = std::max(FNumberChars, numberChars);
    synMessages->SetGutterText([this](int line) { return GutterText(line); },
                               FNameChars + 1 + FNumberChars);
  }
}

void TdlgGrepRslts::ShowProgress(TGrepProgress progress) {
  if (progress.Caption) ShowSearchCaption(*progress.Caption, progress.Dots);
  if (progress.Hits.empty()) return;
  // The hits are added as one batch between BeginUpdate and EndUpdate. An empty batch leaves the
  // editor alone, though the caption may still change.
  synMessages->Lines().BeginUpdate();
  for (const TGrepHit& hit : progress.Hits)
    AddResult(hit);
  synMessages->Lines().EndUpdate();
}

void TdlgGrepRslts::ShowSummary() {
  if (FListsUses) {
    // Both counts come from FRows and FScriptTexts as filled since the last ClearResults.
    ShowCaption(FRows.empty() ? FormatMessage("No uses of %s", {FTerm})
                              : Counted(FRows.size(), "use", "uses") + " of " + FTerm + " in " +
                                    Counted(FScriptTexts.size(), "script", "scripts"));
  } else if (FRows.empty()) {
    ShowCaption(FormatMessage("No matches for %s", {FTerm}));
  } else {
    ShowCaption(Counted(FRows.size(), "match", "matches") + " in " +
                Counted(FScriptTexts.size(), "script", "scripts") + " for " + FTerm);
  }
}

void TdlgGrepRslts::ShowList(const std::vector<TGrepHit>& rows, const std::string& caption) {
  // Nothing here touches FTerm or FListsUses; the caption comes from the caller.
  ClearResults();
  synMessages->Lines().BeginUpdate();
  // A list's rows do not tell their scripts' encodings: each line tells its own.
  for (const TGrepHit& row : rows)
    AddRow(row, DetectEncoding(row.Line).Encoding);
  synMessages->Lines().EndUpdate();
  ShowCaption(caption);
}

void TdlgGrepRslts::ShowCaption(const std::string& caption) {
  setWindowTitle(DisplayText(caption));
  FEmptyNote->setText(DisplayText(caption));
  // The note shows the same caption, but only while no row is listed.
  FEmptyNote->setVisible(FRows.empty());
}

QString TdlgGrepRslts::EmptyText() const {
  // A hidden note gives an empty string, so a window that lists rows reports no empty text.
  return FEmptyNote->isVisible() ? FEmptyNote->text() : QString();
}

std::string TdlgGrepRslts::GutterText(int line) const {
  const auto index = static_cast<std::size_t>(line - 1);
  if (index >= FRows.size()) return {};
  const TResultRow& row = FRows[index];
  const bool named =
      index == 0 || FRows[index - 1].Script != row.Script || line == synMessages->TopLine();
  std::string text = named ? FScriptTexts[row.Script] : std::string();
  const std::string number = std::to_string(row.LineNo);
  // Padding with spaces ends the number at the same column on every row. With 8 name and 3 number
  // characters, "42" gets 10 characters before it, whether the row is named or not.
  text.resize(static_cast<std::size_t>(FNameChars + 1 + FNumberChars) - number.size(), ' ');
  return text + number;
}

std::shared_ptr<const TGrepInfo> TdlgGrepRslts::ResultAt(int index) const {
  if (index < 0 || index >= synMessages->Lines().Count()) return nullptr;
  // Each editor line's object is the shared TGrepInfo that AddRow attached.
  return std::static_pointer_cast<const TGrepInfo>(synMessages->Lines().Objects(index));
}

void TdlgGrepRslts::SelectResultLine(int index) {
  const int line = index + 1;
  synMessages->SetCaretXY({1, line});
  synMessages->SetBlockBegin({1, line});
  // Selecting from column 1 to one past the line's last byte covers the whole line.
  synMessages->SetBlockEnd({static_cast<int>(synMessages->Lines().Get(index).size()) + 1, line});
  synMessages->EnsureCursorPosVisible();
}

bool TdlgGrepRslts::ChooseResult(int index) {
  const std::shared_ptr<const TGrepInfo> info = ResultAt(index);
  if (!info) return false;
  SelectResultLine(index);
  // SelectResultLine has moved the caret to this line, so the caret equals FChosen until the user
  // moves it.
  FChosen = index;
  emit resultChosen(*info);
  return true;
}

bool TdlgGrepRslts::ChooseNextResult(bool backwards) {
  const int caret = synMessages->CaretXY().Line - 1;
  const int step = backwards ? -1 : 1;
  // Example: after choosing 3 with the caret still there, the next result is 4, or 2 going
  // backwards. Going back from 0 asks for -1, and past the last row asks for a missing line;
  // ResultAt rejects both, so the call returns false.
  return ChooseResult(caret == FChosen ? caret + step : caret);
}

void TdlgGrepRslts::synMessagesDblClick() {
  ChooseResult(synMessages->CaretXY().Line - 1);
}

void TdlgGrepRslts::FillContextMenu(QMenu& menu) {
  const int index = synMessages->CaretXY().Line - 1;
  const bool onResult = ResultAt(index) != nullptr;
  if (onResult && !synMessages->SelAvail()) SelectResultLine(index);
  // Enter: the result at the caret, where the right-click put it.
  synMessages->AddKeyAction(menu, QStringLiteral("&Open"), QKeyCombination(Qt::Key_Enter))
      ->setEnabled(onResult);
  synMessages->AddEditAction(menu, TSynEditorCommand::ecCopy);
}

}  // namespace zolt
