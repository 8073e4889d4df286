// What the results window of the main window lists, one list at a time: the hits of the search
// across scripts (Ctrl+G), the uses of an alias (Shift+F12) and the problems of the catalogue
// (Ctrl+F8). The search and the uses are walked by a worker, so the window goes on meanwhile and
// the next list stops it; a row opens its script at its place, as a jump.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "grep/TermHistory.h"
#include "platform/BufferCoord.h"

class QWidget;

namespace zolt {

class IUserPrompts;
class TCatalogueIndex;
class TdlgGrepRslts;
class TGrepThread;
class TJumpHistory;
class TScriptTabs;
class TScriptTree;
class TWindowStatus;
class TGrepInfo;
struct TScriptEntry;

class TResultsLists : public QObject {
  Q_OBJECT
 public:
  // What the lists use of the window; everything must outlive them.
  struct TContext {
    IUserPrompts& Prompts;
    QWidget& Window;  // the results window's parent, brought to the front when a row opens
    TScriptTree& Tree;
    TScriptTabs& Tabs;
    TCatalogueIndex& Index;
    TWindowStatus& Status;
    TJumpHistory& History;
  };

  explicit TResultsLists(const TContext& context);
  ~TResultsLists() override;  // halts the walk still running
  TResultsLists(const TResultsLists&) = delete;
  TResultsLists& operator=(const TResultsLists&) = delete;

  TdlgGrepRslts* Results() const { return FGrepResults; }
  // The walk running; null for none.
  TGrepThread* Thread() const { return FGrepThread; }
  // The terms searched for, latest first.
  TTermHistory& Terms() { return FGrepTerms; }

  // Asks for a term and searches every script for it, the unsaved text of open scripts included.
  void StartScriptGrep();
  // Every call of the alias at the caret across the catalogue.
  void ListUsesAt(TBufferCoord pos);
  // The problems of every script: the open ones as they stand, the others as saved.
  void ShowProblemsList();
  // F4 and Shift+F4: opens the next or the previous row.
  void OpenNextResult(bool backwards);
  // Stops the running walk, if any; what it found stays listed, with its summary.
  void Halt();

  // The alias a call or a definition's head names there in the current script; empty for none.
  std::string AliasNamedAt(TBufferCoord pos) const;

 private:
  // The scripts in tree order with the lines of every open script that has unsaved edits, which
  // the walk reads in place of its file.
  std::vector<TScriptEntry> ScriptsAsTheyStand() const;
  // Runs the walk in the results window, which shows what it finds as it goes.
  void StartThread(TGrepThread* thread);
  void ShowProgress(TGrepThread* thread);
  void ThreadDone(TGrepThread* thread);
  void OpenResult(const TGrepInfo& info);
  // A row of the uses opens with the caret on its call.
  void OpenUseOnLine(const TGrepInfo& info);
  // A row of the problems list opened its script on the row's line: the caret goes to the
  // problem there.
  void OpenProblemOnLine(const TGrepInfo& info);
  bool Guarded(const std::function<void()>& operation);

  TContext FContext;
  TdlgGrepRslts* FGrepResults;
  TGrepThread* FGrepThread = nullptr;
  TTermHistory FGrepTerms;
  // What the results window lists.
  enum class TResultsList { SearchHits, Problems, Uses };
  TResultsList FResultsList = TResultsList::SearchHits;
};

}  // namespace zolt
