// Windows-1252 text at the file boundary. Scripts, INI files and the scheme file hold
// Windows-1252 bytes; the program keeps them as bytes and converts only to draw, to show
// messages and for the clipboard. Every byte 0..255 converts to one QChar and back unchanged.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "AnsiBytes.h"

namespace zolt {

QChar AnsiCharToUnicode(unsigned char byte);
QString AnsiToUnicode(std::string_view bytes);

// The bytes of the text, or nullopt when a character has no Windows-1252 byte; then
// *firstUnencodable (when given) receives that character's index in the text.
std::optional<std::string> UnicodeToAnsi(QStringView text, qsizetype* firstUnencodable = nullptr);

// "“★” (U+2605)": names the character at index for an error message (surrogate pairs whole).
QString DescribeCharacter(QStringView text, qsizetype index);

// The message shown when text that Windows-1252 cannot hold is refused.
QString UnencodableTextMessage(QStringView text, qsizetype index);

// The bytes of a text the user typed; one that a script cannot hold raises that message.
std::string TypedAnsiBytes(QStringView text);

// Text that mixes a local path (UTF-8 on this system) with script bytes (Windows-1252):
// decoded as UTF-8 when it is valid UTF-8, else as Windows-1252.
QString DisplayText(std::string_view bytes);

// A path chosen in a Qt dialog, as the bytes the file system uses.
std::string LocalPathBytes(const QString& path);

}  // namespace zolt
