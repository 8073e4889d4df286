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
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

namespace zolt::test {

class MainWindowFixture : public testing::Test {
 protected:
  // A new window; its program folder, "program" in the scratch folder, is not created.
  void OpenWindow() {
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
