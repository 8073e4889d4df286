// The program's message texts carry "%s" and "%d" placeholders; errors are std::runtime_error
// with the filled text, shown by whichever entry point started the operation.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zolt {

// Fills the placeholders ("%s", "%d") of pattern in order with the given texts.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

[[noreturn]] void RaiseError(std::string_view pattern,
                             std::initializer_list<std::string_view> args);

}  // namespace zolt
