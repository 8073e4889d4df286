#include "HtmlExport.h"

#include <array>
#include <cstdio>

#include "LineTokens.h"
#include "SynIrc.h"
#include "platform/HtmlText.h"

namespace zolt {
namespace {

// System colours resolve to the classic desktop palette, as a page has no live one.
std::string CssColor(TColor color) {
  const TColor rgb = DefaultSystemColorRgb(color);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
  return text;
}

std::string CssOf(const TSynHighlighterAttributes& attribute) {
  std::string css;
  if (attribute.Foreground() != clNone) css += "color: " + CssColor(attribute.Foreground()) + "; ";
  if (attribute.Background() != clNone) {
    css += "background-color: " + CssColor(attribute.Background()) + "; ";
  }
  if (attribute.Style() & fsBold) css += "font-weight: bold; ";
  if (attribute.Style() & fsItalic) css += "font-style: italic; ";
  std::string decoration;
  if (attribute.Style() & fsUnderline) decoration += " underline";
  if (attribute.Style() & fsStrikeOut) decoration += " line-through";
  if (!decoration.empty()) css += "text-decoration:" + decoration + "; ";
  return css;
}

// The text area's background is the editor's own unless the whitespace attribute sets one.
std::string PageCss(const TSynIrc& syn, std::array<bool, kTokenKindCount>& styled) {
  const TColor spaceBackground = syn.SpaceAttri()->Background();
  std::string css =
      "pre { margin: 0; padding: 4px; font-family: \"Courier New\", monospace; "
      "font-size: 13px; color: " +
      CssColor(clWindowText) +
      "; background-color: " + CssColor(spaceBackground == clNone ? clWindow : spaceBackground) +
      "; }\n";
  for (int kind = 0; kind < kTokenKindCount; ++kind) {
    const TSynHighlighterAttributes* attribute = syn.AttributeOfKind(kind);
    const std::string rules = attribute ? CssOf(*attribute) : std::string();
    styled[static_cast<std::size_t>(kind)] = !rules.empty();
    if (!rules.empty())
      css.append(".").append(TokenKindName(kind)).append(" { ").append(rules) += "}\n";
  }
  return css;
}

// Bytes after a NUL end the scan but not the line: they follow unstyled.
void AppendLine(std::string& out, TSynIrc& syn, std::string_view line, int lineIndex,
                TTextEncoding encoding, const std::array<bool, kTokenKindCount>& styled) {
  const std::vector<TLineToken> tokens = ScanLineTokens(syn, line, lineIndex, encoding);
  for (const TLineToken& token : tokens) {
    const std::string_view text =
        token.Kind == skLineEnd ? line.substr(token.Start) : line.substr(token.Start, token.Length);
    if (token.Kind == skLineEnd || !styled[static_cast<std::size_t>(token.Kind)]) {
      AppendHtmlEscaped(out, text);
      continue;
    }
    out.append("<span class=\"").append(TokenKindName(token.Kind)).append("\">");
    AppendHtmlEscaped(out, text);
    out += "</span>";
  }
  out += '\n';
}

}  // namespace

std::string ExportHtml(TSynIrc& syn, const std::vector<std::string>& lines, std::string_view title,
                       TTextEncoding encoding) {
  std::array<bool, kTokenKindCount> styled{};
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"";
  out += encoding == TTextEncoding::Utf8 ? "utf-8" : "windows-1252";
  out += "\">\n<title>";
  AppendHtmlEscaped(out, title);
  // A parser drops the first line break after <pre>: this one, never a script's empty line.
  out += "</title>\n<style>\n" + PageCss(syn, styled) + "</style>\n</head>\n<body>\n<pre>\n";
  // Nothing continues from one line to the next, so the range needs no carrying.
  syn.ClearRange();
  for (std::size_t i = 0; i < lines.size(); ++i)
    AppendLine(out, syn, lines[i], static_cast<int>(i), encoding, styled);
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace zolt
