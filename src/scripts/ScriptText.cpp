#include "ScriptText.h"

#include "ScriptCodec.h"
#include "platform/FileIO.h"

namespace zolt {

TScriptText::TScriptText(const TScriptNodeInfo& script) {
  if (script.IsPlainText) {
    std::optional<std::string> bytes = ReadWholeFile(script.ScriptFile);
    FFileRead = bytes.has_value();
    FPlainText = std::move(bytes).value_or(std::string());
    FLines = SplitPlainTextViews(FPlainText);
  } else {
    FIni.emplace(script.ScriptFile);
    FFileRead = FIni->Loaded();
    FLines = ReadIniScriptViews(*FIni, script.SectionName);
  }
}

}  // namespace zolt
