// Asking the running client to load a saved script again: "/load <switch> <path>" poked to
// its topic "COMMAND", item " ".
#pragma once

#include <string>
#include <string_view>

namespace zolt {

class TDdeClientConv;
class TScriptNodeInfo;

// The client's switch for a script kind, by section (letter case ignored); empty when unknown.
std::string LoadSwitchFor(std::string_view section);

// "/load %s %s" with the switch and the path, unquoted and unchanged.
std::string ReloadCommandFor(std::string_view section, std::string_view path);

// Opens a conversation with the client under service, pokes the command and closes, whatever
// happens. True when the command was handed over; false when no client was there to take it.
bool ReloadInClient(TDdeClientConv& conversation, const std::string& service,
                    const std::string& path, const TScriptNodeInfo& info);

}  // namespace zolt
