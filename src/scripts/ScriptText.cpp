#include "ScriptText.h"

#include <algorithm>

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

TScriptText::TScriptText(const TScriptNodeInfo& script, std::string fileText) {
  if (script.IsPlainText) {
    FPlainText = std::move(fileText);
    FLines = SplitPlainTextViews(FPlainText);
  } else {
    FIni.emplace(script.ScriptFile, std::move(fileText));
    FLines = ReadIniScriptViews(*FIni, script.SectionName);
  }
}

std::string_view TScriptText::FileText() const {
  return FIni ? FIni->Text() : std::string_view(FPlainText);
}

TFilePlaces::TFilePlaces(const TScriptText& text) : FText(text) {
  const std::string_view bytes = text.FileText();
  FLineStarts.push_back(0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      FLineStarts.push_back(i + 1);
  }
}

TFilePlace TFilePlaces::Of(std::size_t line, int column) const {
  const std::size_t offset =
      static_cast<std::size_t>(FText.Lines()[line].data() - FText.FileText().data()) +
      static_cast<std::size_t>(column - 1);
  const auto after = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset);
  const std::size_t fileLine = static_cast<std::size_t>(after - FLineStarts.begin());
  return {static_cast<int>(fileLine), static_cast<int>(offset - *(after - 1)) + 1};
}

}  // namespace zolt
