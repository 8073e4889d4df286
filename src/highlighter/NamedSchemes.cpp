#include "NamedSchemes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "SynIrc.h"
#include "SynIrcAttributes.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

struct TNamedScheme {
  std::string_view Name;
  // The attributes' column of this scheme; none for Classic, which is the main window's.
  TAttributeLook TSynIrcAttribute::*Look;
};

constexpr std::array<TNamedScheme, 3> kNamedSchemes = {{
    {"Classic", nullptr},
    {"Light", &TSynIrcAttribute::Light},
    {"Dark", &TSynIrcAttribute::Dark},
}};

void SetLook(TSynHighlighterAttributes& attribute, const TAttributeLook& look) {
  attribute.SetForeground(look.Foreground);
  attribute.SetBackground(look.Background);
  attribute.SetStyle(look.Style);
}

void ApplyClassic(TSynIrc& syn) {
  TSynIrc classic;
  ApplyMainWindowSettings(classic);
  for (const TSynIrcAttribute& entry : kSynIrcAttributes) {
    const TSynHighlighterAttributes& from = *classic.AttributeOfKind(entry.Kind);
    SetLook(*syn.AttributeOfKind(entry.Kind), {from.Foreground(), from.Background(), from.Style()});
  }
  syn.SetWordLists(classic.KeyWords().Words(), classic.IRCCommands().Words());
}

void ApplyHelpWords(TSynIrc& syn, std::span<const std::string> helpWords) {
  TSynWordList slashed;  // matches as the scanner does: ASCII letters without case
  for (const std::string& word : helpWords) {
    if (word.starts_with('/')) slashed.Add(word);
  }
  std::vector<std::string> keyWords;
  std::vector<std::string> ircCommands = slashed.Words();
  for (const std::string& word : helpWords) {
    if (word.empty() || word.front() == '/' || word.front() == '$' || word.front() == '%') continue;
    (slashed.Matches("/" + word) ? ircCommands : keyWords).push_back(word);
  }
  syn.SetWordLists(keyWords, ircCommands);
}

double RelativeLuminance(TColor color) {
  if (color == clNone) RaiseError("clNone has no colour to compare", {});
  const TColor rgb = IsSystemColor(color) ? DefaultSystemColorRgb(color) : color;
  const auto linear = [](int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(RedOf(rgb)) + 0.7152 * linear(GreenOf(rgb)) + 0.0722 * linear(BlueOf(rgb));
}

}  // namespace

std::vector<std::string_view> NamedSchemeNames() {
  std::vector<std::string_view> names;
  for (const TNamedScheme& scheme : kNamedSchemes)
    names.push_back(scheme.Name);
  return names;
}

void ApplyNamedScheme(TSynIrc& syn, std::string_view name, std::span<const std::string> helpWords) {
  const auto* scheme =
      std::find_if(kNamedSchemes.begin(), kNamedSchemes.end(),
                   [name](const TNamedScheme& named) { return named.Name == name; });
  if (scheme == kNamedSchemes.end()) {
    std::string known;
    for (const TNamedScheme& named : kNamedSchemes)
      known.append(known.empty() ? "" : ", ").append(named.Name);
    RaiseError("Unknown scheme %s (known: %s)", {name, known});
  }
  if (scheme->Look == nullptr) return ApplyClassic(syn);
  for (const TSynIrcAttribute& entry : kSynIrcAttributes)
    SetLook(*syn.AttributeOfKind(entry.Kind), entry.*(scheme->Look));
  ApplyHelpWords(syn, helpWords);
}

double ContrastRatio(TColor first, TColor second) {
  const auto [darker, lighter] = std::minmax({RelativeLuminance(first), RelativeLuminance(second)});
  return (lighter + 0.05) / (darker + 0.05);
}

}  // namespace zolt
