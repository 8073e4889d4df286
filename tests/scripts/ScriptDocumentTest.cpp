// An open script's document without a window: its lines as the editor shows them, a save and a
// load again byte for byte in both layouts, a second save that writes the same bytes, someone
// else's change that a save never overwrites unasked, and the reload the client is asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/DdeClientConv.h"
#include "platform/FileIO.h"
#include "scripts/ScriptDocument.h"
#include "support/PokeListener.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;
using TReload = TScriptDocument::TReload;

struct LayoutCase {
  const char* name;
  bool plain;
  std::string_view bytes;  // the file as found
  std::vector<std::string> shown;
};

class ScriptDocumentLayouts : public testing::TestWithParam<LayoutCase> {};

// é and € are Windows-1252 bytes E9 and 80; the braces indent an INI-layout script's lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptDocumentLayouts,
    testing::Values(
        LayoutCase{"Ini",
                   false,
                   "[other]\nk=1\n[aliases]\r\nn0=/caf\xE9 {\r\nn1=echo 5\x80\r\nn2=}\r\n",
                   {"/caf\xE9 {", "  echo 5\x80", "  }"}},
        LayoutCase{"Plain",
                   true,
                   "/caf\xE9 {\r\n  echo 5\x80\r\n}\r\n",
                   {"/caf\xE9 {", "  echo 5\x80", "}"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ScriptDocumentLayouts, SavedLinesLoadAgainAsSavedAndASecondSaveWritesTheSameBytes) {
  const LayoutCase& c = GetParam();
  test::ScratchDir dir;
  const std::string path = dir.Write(c.plain ? "a.txt" : "a.ini", c.bytes);
  const TScriptNodeInfo script{path, c.plain, "aliases"};
  TDdeClientConv conversation;
  TScriptDocument document(script);
  EXPECT_EQ(document.Load(), c.shown);

  TScriptLines edited = c.shown;
  edited.push_back("/\x80uro echo \xE9t\xE9");
  ASSERT_TRUE(document.Save(edited, false, conversation, "nobody-listens"));
  const std::string saved = ReadBytes(path);
  TScriptDocument again(script);
  EXPECT_EQ(again.Load(), edited);
  ASSERT_TRUE(again.Save(edited, false, conversation, "nobody-listens"));
  EXPECT_EQ(ReadBytes(path), saved);
}

TEST(ScriptDocument, ASaveOverSomeoneElsesChangeWritesOnlyWhenToldTo) {
  test::ScratchDir dir;
  const std::string path = dir.Write("a.txt", "mine\r\n");
  TDdeClientConv conversation;
  TScriptDocument document({path, true, "aliases"});
  document.Load();
  // Past the file system's clock tick, so that the rewrite shows in the file's times.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WriteFileAtomically(path, "theirs\r\n"));
  EXPECT_EQ(document.CheckDisk(), TDiskChange::Changed);
  EXPECT_EQ(document.Save({"edited"}, false, conversation, "x"), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "theirs\r\n");
  EXPECT_THAT(document.DiskLines(), ElementsAre("theirs"));
  EXPECT_EQ(document.Save({"edited"}, true, conversation, "x"), TReload::None);
  EXPECT_EQ(document.Change(), TDiskChange::None);
  EXPECT_EQ(ReadBytes(path), "edited\r\n");
}

TEST(ScriptDocument, ASavedIniScriptIsLoadedAgainByTheRunningClient) {
  test::ScratchDir dir;
  const std::string path = dir.Write("a.ini", "[script]\r\nn0=on 1:TEXT:*:#:{\r\nn1=}\r\n");
  TDdeClientConv conversation;
  TScriptDocument document({path, false, "script"});
  const TScriptLines lines = document.Load();
  EXPECT_EQ(document.Save(lines, false, conversation, "doc-test"), TReload::NoClient);
  EXPECT_EQ(document.SavedText(TReload::NoClient),
            "Saved section script in file " + path + "; no client is running to load it");
  test::PokeListener client("doc-test");
  EXPECT_EQ(document.Save(lines, false, conversation, "doc-test"), TReload::Asked);
  EXPECT_EQ(document.Save({}, false, conversation, "doc-test"), TReload::None)
      << "an empty script is not loaded";
}

}  // namespace
}  // namespace zolt
