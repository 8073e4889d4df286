// The moves within and between the scripts of the main window: the outline above the editor and
// its list, the caret's place and the brace check in the status bar, and the keys that go to a
// line, to a brace's partner, to the definition of an alias and to the next problem. Every jump
// is remembered for back and forward.
#pragma once

#include <QObject>
#include <string>

#include "platform/BufferCoord.h"

class QWidget;

namespace zolt {

class IUserPrompts;
class TCatalogueIndex;
class TJumpHistory;
class TOutlineBox;
class TScriptTabs;
class TScriptView;
class TWindowStatus;
struct TDefinitionLocation;

class TScriptNavigator : public QObject {
  Q_OBJECT
 public:
  // What the moves use of the window; everything must outlive them.
  struct TContext {
    IUserPrompts& Prompts;
    QWidget& DialogParent;
    TScriptTabs& Tabs;
    TCatalogueIndex& Index;
    TWindowStatus& Status;
    TJumpHistory& History;
    const std::string& ScriptDir;  // where the definitions' files are named from
  };

  explicit TScriptNavigator(const TContext& context);

  // The outline above the editor, for the window to lay out.
  TOutlineBox* Outline() const { return FOutlineBox; }
  // The outline and the status bar show the view's structure while it is in front.
  void Follow(TScriptView& view);
  // The current script's structure shows in the outline and the status bar.
  void ShowStructureOfView();
  void ShowOutlineList();

  void GoToLine();
  void GoToBracePartner();
  void GoToDefinitionAt(TBufferCoord pos);
  void GoToNextProblem(bool backwards);

 private:
  void ShowStructureStatus();
  void OpenDefinition(const TDefinitionLocation& location);
  void ShowLineCentred(int line);

  TContext FContext;
  TOutlineBox* FOutlineBox;
};

}  // namespace zolt
