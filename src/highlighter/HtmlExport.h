// A script as a standalone HTML page, coloured as the editor paints it with the highlighter's
// current attributes: one style class per token kind, the text HTML-escaped and otherwise kept
// as its Windows-1252 bytes, which the page declares as its charset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolt {

class TSynIrc;

std::string ExportHtml(TSynIrc& syn, const std::vector<std::string>& lines, std::string_view title);

}  // namespace zolt
