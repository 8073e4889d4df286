#include "EditorWords.h"

#include <optional>
#include <string>

#include "platform/FileIO.h"

namespace zolt::cli {

TEditorWords::TEditorWords() {
  const std::string programDir = ProgramDir();
  ApplyMainWindowSettings(Syn);
  Syn.LoadSchemeFileIfPresent(programDir + "/ZOLTSCRIPT.SCH");
  const std::optional<std::string> helpBytes = ReadWholeFile(programDir + "/SYNHELP.HLP");
  Help = HelpFile::Parse(helpBytes.value_or(std::string()));
  BuiltIn = BuiltInCompletionWords(Help, Syn.KeyWords().Words(), Syn.IRCCommands().Words());
}

}  // namespace zolt::cli
