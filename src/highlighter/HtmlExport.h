// A script as a standalone HTML page, coloured as the editor paints it with the highlighter's
// current attributes: one style class per token kind, the text HTML-escaped and otherwise kept
// as its bytes, in the script's encoding, which the page declares as its charset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt {

class TSynIrc;

// A UTF-8 script's characters are never cut by a span.
std::string ExportHtml(TSynIrc& syn, const std::vector<std::string>& lines, std::string_view title,
                       TTextEncoding encoding);

}  // namespace zolt
