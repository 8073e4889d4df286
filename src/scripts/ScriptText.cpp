#include "ScriptText.h"

#include <algorithm>
#include <cstring>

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

TFilePlaces::TFilePlaces(const TScriptText& text, TTextEncoding encoding)
    : FText(text), FEncoding(encoding) {
  const std::string_view bytes = text.FileText();
  FLineStarts.push_back(bytes.size() - WithoutByteOrderMark(bytes).size());
  // memchr finds the line ends, much faster than a look at every byte of a large file; the next
  // CR is kept for the lines before it, as most files end their lines in CR LF or LF alone.
  const auto next = [bytes](char c, std::size_t from) {
    const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                 : bytes.size();
  };
  std::size_t carriageReturn = next('\r', 0);
  for (std::size_t start = FLineStarts[0]; start < bytes.size();) {
    if (carriageReturn < start) carriageReturn = next('\r', start);
    const std::size_t lineFeed = next('\n', start);
    const std::size_t end = std::min(lineFeed, carriageReturn);
    if (end == bytes.size()) break;
    start = end + (end == carriageReturn && end + 1 == lineFeed ? 2 : 1);
    FLineStarts.push_back(start);
  }
}

TFilePlace TFilePlaces::Of(std::size_t line, int column) const {
  const std::size_t offset =
      static_cast<std::size_t>(FText.Lines()[line].data() - FText.FileText().data()) +
      static_cast<std::size_t>(column - 1);
  const auto after = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset);
  const std::size_t fileLine = static_cast<std::size_t>(after - FLineStarts.begin());
  const std::size_t lineStart = *(after - 1);
  const std::size_t before =
      FEncoding == TTextEncoding::Utf8
          ? Utf8CharCount(FText.FileText().substr(lineStart, offset - lineStart))
          : offset - lineStart;
  return {static_cast<int>(fileLine), static_cast<int>(before) + 1};
}

}  // namespace zolt
