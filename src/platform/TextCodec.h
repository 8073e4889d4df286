// Script text of either encoding as Qt text, for what the user sees and hands in: the editor's
// cells, the clipboard, dropped text, the search dialogs' terms. Windows-1252 converts as
// AnsiCodec.h does; in UTF-8 a byte that starts no well-formed sequence stands for its
// Windows-1252 character, as the editor shows it.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace zolt {

QString DecodeText(std::string_view bytes, TTextEncoding encoding);

// The bytes of the text, or nullopt when a character has none in the encoding (in UTF-8: only a
// lone surrogate); then *firstUnencodable (when given) receives that character's index.
std::optional<std::string> EncodeText(QStringView text, TTextEncoding encoding,
                                      qsizetype* firstUnencodable = nullptr);

}  // namespace zolt
