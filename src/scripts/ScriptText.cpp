#include "ScriptText.h"

#include "ScriptCodec.h"
#include "platform/FileIO.h"

namespace zolt {

TScriptText::TScriptText(const TScriptNodeInfo& script) {
  if (script.IsPlainText) {
    std::optional<std::string> bytes = ReadWholeFile(script.ScriptFile, &FReadError);
    FPlainText = std::move(bytes).value_or(std::string());
    FLines = SplitPlainTextViews(FPlainText);
  } else {
    FIni.emplace(script.ScriptFile);
    FReadError = FIni->ReadError();
    FLines = ReadIniScriptViews(*FIni, script.SectionName);
  }
}

}  // namespace zolt
