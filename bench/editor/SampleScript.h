// Shared by the editor benchmarks: a generated script of realistic lines.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace zolt::bench {

// count lines of script text, about 29 bytes a line on average.
inline std::vector<std::string> SampleScript(int count) {
  static constexpr std::array<const char*, 16> kTemplates = {
      "alias greet%d {",
      "  ; say hello to everyone on %%chan",
      "  if ($nick == %%owner) { msg $chan \"Welcome back!\" }",
      "  else { /notice $nick Hello $nick }",
      "  set %%count%d $calc(%%count + %d)",
      "}",
      "on *:TEXT:!seen*:#:{",
      "  var %%who = $2",
      "  if (%%who ison $chan) /msg $chan %%who is here",
      "  elseif ($readini(seen.ini,%%who,time)) {",
      "    /msg $chan %%who was seen $duration(%d) ago",
      "  }",
      "  else /msg $chan I have not seen %%who",
      "}",
      "",
      "; ---- block %d ----",
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  char buffer[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buffer, sizeof buffer,
                  kTemplates[static_cast<std::size_t>(i) % kTemplates.size()], i, i % 97);
    lines.emplace_back(buffer);
  }
  return lines;
}

// The same script as UTF-8 text: every fourth line ends in a comment holding a copyright sign,
// accented letters, Cyrillic, box drawing and an emoji (about 40 bytes, 24 characters more).
inline std::vector<std::string> SampleUtf8Script(int count) {
  std::vector<std::string> lines = SampleScript(count);
  for (std::size_t i = 0; i < lines.size(); i += 4)
    lines[i] +=
        " ; \xC2\xA9 Ren\xC3\xA9 \xD0\xB6\xD1\x83\xD0\xBA \xE2\x94\x80\xE2\x94\x80 "
        "\xF0\x9F\x98\x80";
  return lines;
}

}  // namespace zolt::bench
