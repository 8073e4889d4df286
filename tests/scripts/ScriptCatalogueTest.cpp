/*
 * Tests for ReadScriptCatalogue, which reads the main INI file and builds three fixed groups of
 * scripts: Remote from [rfiles], Popup from [pfiles] and Alias from [afiles]. Each entry is given
 * a display text, a section name, a layout (INI or plain) and a path resolved against the given
 * folder, with backslashes turned into slashes. Also covered are ScriptDirOf and ScriptPathFor,
 * which derive script paths from the main INI's location, and ReadDdeService, which reads the
 * [dde] service name.
 */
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

// The scratch folder is deleted when this returns, so the catalogue must already hold everything
// it read from the file.
TScriptCatalogue CatalogueOf(const std::string& mainIni) {
  test::ScratchDir dir;
  return ReadScriptCatalogue(TIniFile(dir.Write("zolt.ini", mainIni)), "/c/");
}

TEST(ScriptCatalogue, GroupsShowRemotePopupAlias) {
  // Even an empty main INI gives all three groups, in this fixed order.
  const auto catalogue = CatalogueOf("");
  ASSERT_EQ(catalogue.Groups.size(), 3u);
  EXPECT_EQ(catalogue.Groups[0].Text, "Remote");
  EXPECT_EQ(catalogue.Groups[1].Text, "Popup");
  EXPECT_EQ(catalogue.Groups[2].Text, "Alias");
}

// Indices into Groups, in the order the test above checks.
constexpr std::size_t kRemote = 0;
constexpr std::size_t kPopup = 1;
constexpr std::size_t kAlias = 2;

struct GroupCase {
  const char* Name;
  std::string MainIni;
  std::size_t Group;
  std::vector<std::string> Scripts;  // as Describe gives them
};

class GroupScripts : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupScripts, AreListedInTreeOrder) {
  const GroupCase& row = GetParam();
  // Each row's main INI is written to a fresh scratch file, and the group it names is compared
  // line by line with the expected Describe output.
  EXPECT_EQ(Describe(CatalogueOf(row.MainIni).Groups[row.Group]), row.Scripts);
}

// Rows: popups take their kind from their position and not from their key, so z, y and x give
// Status, Channel and Query; a sixth popup is dropped because there are only five kinds. Remote
// entries are users, then variables, then scripts labelled by file name. An empty value takes no
// position, and N0 repeats n0 regardless of case, so only the first one counts. An alias file is
// INI-layout only when its last name ends in ".ini" in any case, so "dir.ini\al" is plain.
INSTANTIATE_TEST_SUITE_P(
    ScriptCatalogue, GroupScripts,
    testing::Values(
        GroupCase{"PopupsTakeTheirKindFromTheirPositionNotTheirKey",
                  "[pfiles]\nz=p1.ini\ny=p2.ini\nx=p3.txt\n",
                  kPopup,
                  {"Status mpopup ini /c/p1.ini", "Channel cpopup ini /c/p2.ini",
                   "Query qpopup plain /c/p3.txt"}},
        GroupCase{
            "ASixthPopupGetsNoNode",
            "[pfiles]\nn0=a.ini\nn1=b.ini\nn2=c.ini\nn3=d.ini\nn4=e.ini\nn5=f.ini\n",
            kPopup,
            {"Status mpopup ini /c/a.ini", "Channel cpopup ini /c/b.ini",
             "Query qpopup ini /c/c.ini", "Nick lpopup ini /c/d.ini", "Menu bpopup ini /c/e.ini"}},
        GroupCase{"TheFirstRemoteEntryIsTheUsers",
                  "[rfiles]\nn0=u.ini\n",
                  kRemote,
                  {"users users ini /c/u.ini"}},
        GroupCase{"RemoteEntriesAreUsersVariablesThenScripts",
                  "[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r1.ini\nn3=r2.ini\n",
                  kRemote,
                  {"users users ini /c/u.ini", "variables variables ini /c/v.ini",
                   "r1.ini script ini /c/r1.ini", "r2.ini script ini /c/r2.ini"}},
        GroupCase{"EmptyEntriesTakeNoPositionAndRepeatedKeysCountOnce",
                  "[rfiles]\nn0=u.ini\nn1=\nn2=v.ini\nN0=dup.ini\nn3=r.ini\n",
                  kRemote,
                  {"users users ini /c/u.ini", "variables variables ini /c/v.ini",
                   "r.ini script ini /c/r.ini"}},
        GroupCase{
            "AliasLayoutFollowsTheExtension",
            "[afiles]\nn0=aliases.ini\nn1=ALIASES.INI\nn2=aliases.txt\nn3=aliases\n"
            "n4=dir.ini\\al\n",
            kAlias,
            {"aliases.ini aliases ini /c/aliases.ini", "ALIASES.INI aliases ini /c/ALIASES.INI",
             "aliases.txt aliases plain /c/aliases.txt", "aliases aliases plain /c/aliases",
             "dir.ini\\al aliases plain /c/dir.ini/al"}}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.Name); });

TEST(ScriptCatalogue, ScriptPathsStartFromTheMainIniFolder) {
  // The folder keeps its trailing slash, and a bare file name gives the empty string, so
  // "/client/" plus a relative script path makes a full path.
  EXPECT_EQ(ScriptDirOf("/client/zolt.ini"), "/client/");
  EXPECT_EQ(ScriptDirOf("/zolt.ini"), "/");
  EXPECT_EQ(ScriptDirOf("zolt.ini"), "");
  // The backslash in the stored entry becomes a slash.
  EXPECT_EQ(ScriptPathFor("/client/", "scripts\\a.ini"), "/client/scripts/a.ini");
}

TEST(ScriptCatalogue, DdeServiceName) {
  test::ScratchDir dir;
  // Spaces around the value are trimmed, and a missing [dde] section gives "".
  EXPECT_EQ(ReadDdeService(TIniFile(dir.Write("a.ini", "[dde]\nservicename= zolt \n"))), "zolt");
  EXPECT_EQ(ReadDdeService(TIniFile(dir.Write("b.ini", "[x]\n"))), "");
}

}  // namespace
}  // namespace zolt
