#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "scripts/ScriptCatalogue.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// "TEXT SECTION ini|plain FILE" for each script of a group.
std::vector<std::string> Describe(const TScriptGroup& group) {
  std::vector<std::string> lines;
  for (const TScriptEntry& entry : group.Scripts) {
    lines.push_back(entry.Text + " " + entry.Info.SectionName + " " +
                    (entry.Info.IsPlainText ? "plain " : "ini ") + entry.Info.ScriptFile);
  }
  return lines;
}

TScriptCatalogue CatalogueOf(const std::string& mainIni) {
  test::ScratchDir dir;
  return ReadScriptCatalogue(TIniFile(dir.Write("zolt.ini", mainIni)), "/c/");
}

TEST(ScriptCatalogue, GroupsShowRemotePopupAlias) {
  const auto catalogue = CatalogueOf("");
  ASSERT_EQ(catalogue.Groups.size(), 3u);
  EXPECT_EQ(catalogue.Groups[0].Text, "Remote");
  EXPECT_EQ(catalogue.Groups[1].Text, "Popup");
  EXPECT_EQ(catalogue.Groups[2].Text, "Alias");
}

TEST(ScriptCatalogue, PopupsTakeTheirKindFromTheirPositionNotTheirKey) {
  const auto catalogue = CatalogueOf("[pfiles]\nz=p1.ini\ny=p2.ini\nx=p3.txt\n");
  EXPECT_THAT(Describe(catalogue.Groups[1]),
              testing::ElementsAre("Status mpopup ini /c/p1.ini", "Channel cpopup ini /c/p2.ini",
                                   "Query qpopup plain /c/p3.txt"));
}

TEST(ScriptCatalogue, ASixthPopupGetsNoNode) {
  const auto catalogue =
      CatalogueOf("[pfiles]\nn0=a.ini\nn1=b.ini\nn2=c.ini\nn3=d.ini\nn4=e.ini\nn5=f.ini\n");
  EXPECT_THAT(Describe(catalogue.Groups[1]),
              testing::ElementsAre("Status mpopup ini /c/a.ini", "Channel cpopup ini /c/b.ini",
                                   "Query qpopup ini /c/c.ini", "Nick lpopup ini /c/d.ini",
                                   "Menu bpopup ini /c/e.ini"));
}

TEST(ScriptCatalogue, RemoteEntriesAreUsersVariablesThenScripts) {
  EXPECT_THAT(Describe(CatalogueOf("[rfiles]\nn0=u.ini\n").Groups[0]),
              testing::ElementsAre("users users ini /c/u.ini"));
  EXPECT_THAT(
      Describe(CatalogueOf("[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r1.ini\nn3=r2.ini\n").Groups[0]),
      testing::ElementsAre("users users ini /c/u.ini", "variables variables ini /c/v.ini",
                           "r1.ini script ini /c/r1.ini", "r2.ini script ini /c/r2.ini"));
}

TEST(ScriptCatalogue, EmptyEntriesTakeNoPositionAndRepeatedKeysCountOnce) {
  const auto catalogue = CatalogueOf("[rfiles]\nn0=u.ini\nn1=\nn2=v.ini\nN0=dup.ini\nn3=r.ini\n");
  EXPECT_THAT(Describe(catalogue.Groups[0]),
              testing::ElementsAre("users users ini /c/u.ini", "variables variables ini /c/v.ini",
                                   "r.ini script ini /c/r.ini"));
}

TEST(ScriptCatalogue, AliasLayoutFollowsTheExtension) {
  const auto catalogue = CatalogueOf(
      "[afiles]\nn0=aliases.ini\nn1=ALIASES.INI\nn2=aliases.txt\nn3=aliases\nn4=dir.ini\\al\n");
  EXPECT_THAT(Describe(catalogue.Groups[2]),
              testing::ElementsAre("aliases.ini aliases ini /c/aliases.ini",
                                   "ALIASES.INI aliases ini /c/ALIASES.INI",
                                   "aliases.txt aliases plain /c/aliases.txt",
                                   "aliases aliases plain /c/aliases",
                                   "dir.ini\\al aliases plain /c/dir.ini/al"));
}

TEST(ScriptCatalogue, ScriptPathsStartFromTheMainIniFolder) {
  EXPECT_EQ(ScriptDirOf("/client/zolt.ini"), "/client/");
  EXPECT_EQ(ScriptDirOf("/zolt.ini"), "/");
  EXPECT_EQ(ScriptDirOf("zolt.ini"), "");
  EXPECT_EQ(ScriptPathFor("/client/", "scripts\\a.ini"), "/client/scripts/a.ini");
}

TEST(ScriptCatalogue, DdeServiceName) {
  test::ScratchDir dir;
  EXPECT_EQ(ReadDdeService(TIniFile(dir.Write("a.ini", "[dde]\nservicename= zolt \n"))), "zolt");
  EXPECT_EQ(ReadDdeService(TIniFile(dir.Write("b.ini", "[x]\n"))), "");
}

}  // namespace
}  // namespace zolt
