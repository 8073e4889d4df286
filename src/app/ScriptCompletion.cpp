#include "ScriptCompletion.h"

#include <memory>
#include <optional>

#include "CatalogueIndex.h"
#include "CompletionPopup.h"
#include "ScriptView.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "platform/FileIO.h"
#include "platform/HelpFile.h"

namespace zolt {
namespace {

// The help file as last read; parsed again only when its bytes change, so the list grows
// with the file without paying for a parse each time it opens. A missing file has no words.
class THelpWords {
 public:
  const HelpFile& Read(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) bytes.emplace();
    if (*bytes != FBytes) {
      FHelp = HelpFile::Parse(*bytes);
      FBytes = std::move(*bytes);
    }
    return FHelp;
  }

 private:
  std::string FBytes;
  HelpFile FHelp;
};

}  // namespace

void InstallCompletion(TScriptView& view, const std::string& helpFile, const TSynIrc& highlighter,
                       const TCatalogueIndex& index) {
  struct TBuiltIn {
    THelpWords Help;
    std::vector<TCompletionWord> Words;
  };
  auto builtIn = std::make_shared<TBuiltIn>();
  // A child of the editor: it goes with it.
  const TScriptNodeInfo& script = view.Script();
  new TCompletionPopup(view.Editor(), [&helpFile, &highlighter, &index, builtIn, &script] {
    builtIn->Words =
        BuiltInCompletionWords(builtIn->Help.Read(helpFile), highlighter.KeyWords().Words(),
                               highlighter.IRCCommands().Words());
    TCompletionSources sources;
    sources.BuiltIn = builtIn->Words;
    sources.Index = index.Index();
    sources.EditedScript = &script;
    return sources;
  });
}

}  // namespace zolt
