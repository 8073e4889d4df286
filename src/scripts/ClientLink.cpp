#include "ClientLink.h"

#include <array>
#include <utility>

#include "platform/AnsiBytes.h"
#include "platform/DdeClientConv.h"
#include "platform/Messages.h"
#include "zoltscript_Classes.h"

namespace zolt {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kSwitches = {{
    {"ALIASES", "-a"},
    {"USERS", "-ru"},
    {"VARIABLES", "-rv"},
    {"SCRIPT", "-rs"},
    {"MPOPUP", "-ps"},
    {"CPOPUP", "-pc"},
    {"QPOPUP", "-pq"},
    {"LPOPUP", "-pn"},
    {"BPOPUP", "-pm"},
}};

}  // namespace

std::string LoadSwitchFor(std::string_view section) {
  for (const auto& [name, loadSwitch] : kSwitches) {
    if (EqualIgnoringAsciiCase(section, name)) return std::string(loadSwitch);
  }
  return {};
}

std::string ReloadCommandFor(std::string_view section, std::string_view path) {
  return FormatMessage("/load %s %s", {LoadSwitchFor(section), path});
}

bool ReloadInClient(TDdeClientConv& conversation, const std::string& service,
                    const std::string& path, const TScriptNodeInfo& info) {
  conversation.SetLink(service, "COMMAND");
  if (!conversation.OpenLink()) return false;
  struct CloseOnExit {
    TDdeClientConv& conversation;
    ~CloseOnExit() { conversation.CloseLink(); }
  } closer{conversation};
  return conversation.PokeData(" ", ReloadCommandFor(info.SectionName, path));
}

}  // namespace zolt
