// SAVE and the running client: an INI-layout script that was written with lines asks the client
// to load it again; a plain script, an empty one or a failed write asks nothing.
#include <gtest/gtest.h>

#include <QToolButton>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "support/MainWindowFixture.h"
#include "support/PokeListener.h"

namespace zolt {
namespace {

class MainWindowReloadTest : public test::MainWindowFixture {
 protected:
  QTreeWidgetItem* Node(const QString& text) const {
    for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
      if (node->text(0) == text) return node;
    }
    ADD_FAILURE() << "no node " << text.toStdString();
    return nullptr;
  }
};

TEST_F(MainWindowReloadTest, OnlyAnIniScriptSavedWithLinesIsReloadedInTheClient) {
  struct Row {
    const char* Name;
    const char* Node;
    std::vector<std::string> Lines;
    std::string Command;  // what the client gets; empty for nothing
  };
  const Row rows[] = {
      {"an INI-layout script", "a.ini", {"/hi echo hi"}, "/load -a " + FDir.Path("a.ini")},
      {"a plain script", "plain.txt", {"/hi echo hi"}, ""},
      {"an empty INI-layout script", "a.ini", {}, ""},
      {"a failed write", "gone/a.ini", {"/hi echo hi"}, ""},
  };
  FDir.Write("a.ini", "[aliases]\nn0=/a echo a\n");
  FDir.Write("plain.txt", "/p echo plain\n");
  OpenMainIni("[DDE]\nServiceName=zoltsvc\n[afiles]\nn0=a.ini\nn1=plain.txt\nn2=gone/a.ini\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    test::PokeListener client("zoltsvc");
    FWindow->Tree()->setCurrentItem(Node(row.Node));
    FWindow->Buff()->Lines().Assign(row.Lines);
    FPrompts->Answers = {TPromptAnswer::Yes};
    FWindow->SaveButton()->setEnabled(true);
    FWindow->SaveButton()->click();

    const std::vector<TDdePoke> pokes = client.Pokes();
    if (row.Command.empty()) {
      EXPECT_TRUE(pokes.empty()) << pokes.front().Data;
      continue;
    }
    ASSERT_EQ(pokes.size(), 1u);
    EXPECT_EQ(pokes[0].Topic, "COMMAND");
    EXPECT_EQ(pokes[0].Item, " ");
    EXPECT_EQ(pokes[0].Data, row.Command + '\0');
  }
  ASSERT_EQ(FPrompts->Errors.size(), 1u) << "the failed write is shown";
  EXPECT_EQ(FPrompts->Errors[0].toStdString(),
            "Unable to write to " + FDir.Path("gone/a.ini") + ": No such file or directory");
}

}  // namespace
}  // namespace zolt
