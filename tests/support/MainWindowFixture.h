// A main window over a scratch client folder of its own, with scripted answers to its
// questions, and the steps its tests share: opening a main INI file and searching every script.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

namespace zolt::test {

class MainWindowFixture : public testing::Test {
 protected:
  // A new window; its program folder, "program" in the scratch folder, is not created. Its
  // recovery copies go to "state" in the scratch folder.
  void OpenWindow() {
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(FDir.Path("state")));
    auto prompts = std::make_unique<ScriptedPrompts>();
    FPrompts = prompts.get();
    FWindow = std::make_unique<TfrmMain>(std::move(prompts), FDir.Path("program"));
  }
  // Writes the client's main INI file and opens it in a new window.
  void OpenMainIni(std::string_view bytes) {
    FDir.Write("zolt.ini", bytes);
    OpenWindow();
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  }
  const std::vector<std::string>& EditorLines() const { return FWindow->Buff()->Lines().Strings(); }

  // The node of that text under the group of that text; nullptr when there is none.
  QTreeWidgetItem* Node(const QString& group, const QString& text) const {
    for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
      if (node->text(0) == text && node->parent() && node->parent()->text(0) == group) return node;
    }
    return nullptr;
  }
  void Select(QTreeWidgetItem* node) { FWindow->Tree()->setCurrentItem(node); }
  QTreeWidgetItem* Current() const { return FWindow->Tree()->currentItem(); }
  void TypeInEditor(const QString& text) {
    FWindow->Buff()->setFocus();
    QTest::keyClicks(FWindow->Buff(), text);
  }

  // Answers the search's question with term; the search runs in the background.
  void StartSearch(const QString& term) {
    FPrompts->Inputs = {term};
    FWindow->StartScriptGrep();
  }
  void WaitForTheSearch() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->GrepThread() == nullptr; }, 60000))
        << "the search did not end";
  }
  void SearchFor(const QString& term) {
    StartSearch(term);
    WaitForTheSearch();
  }
  TSynEdit* Results() const { return FWindow->GrepResults()->Messages(); }
  int ResultCount() const { return Results()->Lines().Count(); }

  ScratchDir FDir;
  ScriptedPrompts* FPrompts = nullptr;
  std::unique_ptr<TfrmMain> FWindow;
};

}  // namespace zolt::test
