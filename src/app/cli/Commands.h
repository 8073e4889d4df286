// The sub-commands of zoltscript; each is defined, with its usage text, in its own file.
#pragma once

#include "CliSupport.h"

namespace zolt::cli {

extern const Command kListCommand;     // CmdList.cpp
extern const Command kCatCommand;      // CmdScript.cpp
extern const Command kPutCommand;      // CmdScript.cpp
extern const Command kGrepCommand;     // CmdGrep.cpp
extern const Command kUsesCommand;     // CmdGrep.cpp
extern const Command kCompileCommand;  // CmdPattern.cpp
extern const Command kMatchCommand;    // CmdPattern.cpp
extern const Command kTokensCommand;   // CmdHighlighter.cpp
extern const Command kSchemeCommand;   // CmdHighlighter.cpp
extern const Command kExportCommand;   // CmdHighlighter.cpp
extern const Command kReloadCommand;   // CmdClientLink.cpp
extern const Command kListenCommand;   // CmdClientLink.cpp
extern const Command kBridgeCommand;   // CmdClientLink.cpp

extern const Command kCheckCommand;       // CmdStructure.cpp
extern const Command kOutlineCommand;     // CmdStructure.cpp
extern const Command kDefinitionCommand;  // CmdStructure.cpp
extern const Command kCompleteCommand;    // CmdComplete.cpp
extern const Command kLspCommand;         // CmdLsp.cpp

}  // namespace zolt::cli
