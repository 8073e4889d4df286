#include "ComponentStream.h"

#include <limits>

#include "Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kSignature = "TPF0";
constexpr std::uint8_t kFirstFlagByte = 0xF0;
constexpr std::uint8_t kFlagWithPosition = 0x02;
constexpr std::size_t kShortStringMax = 255;

[[noreturn]] void InvalidValue() {
  RaiseError("Invalid property value", {});
}

template <typename T>
constexpr bool Fits(std::int32_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

void TComponentWriter::WriteHeader(std::string_view className, std::string_view componentName) {
  FBytes += kSignature;
  WriteShortString(className);
  WriteShortString(componentName);
}

void TComponentWriter::WriteInteger(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if (Fits<std::int8_t>(value)) {
    WriteCode(TValueType::vaInt8);
    WriteLittleEndian(bits, 1);
  } else if (Fits<std::int16_t>(value)) {
    WriteCode(TValueType::vaInt16);
    WriteLittleEndian(bits, 2);
  } else {
    WriteCode(TValueType::vaInt32);
    WriteLittleEndian(bits, 4);
  }
}

void TComponentWriter::WriteString(std::string_view text) {
  if (text.size() <= kShortStringMax) {
    WriteCode(TValueType::vaString);
    WriteShortString(text);
  } else {
    WriteCode(TValueType::vaLString);
    WriteLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
    FBytes += text;
  }
}

void TComponentWriter::WriteIdent(std::string_view name) {
  WriteCode(TValueType::vaIdent);
  WriteShortString(name);
}

void TComponentWriter::WriteBoolean(bool value) {
  WriteCode(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TComponentWriter::WriteSet(const std::vector<std::string_view>& members) {
  WriteCode(TValueType::vaSet);
  for (std::string_view member : members)
    WriteShortString(member);
  WriteShortString({});
}

void TComponentWriter::WriteShortString(std::string_view text) {
  // Names and identifiers are ours and short; a longer one would corrupt the stream silently.
  if (text.size() > kShortStringMax) RaiseError("Stream write error", {});
  FBytes += static_cast<char>(text.size());
  FBytes += text;
}

void TComponentWriter::WriteLittleEndian(std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    FBytes += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void TComponentReader::ReadSignature(std::string_view streamName) {
  if (Take(kSignature.size()) != kSignature) {
    if (streamName.empty()) RaiseError("Invalid stream format", {});
    RaiseError("Invalid stream format: %s", {streamName});
  }
  if (FPosition < FBytes.size() && static_cast<std::uint8_t>(FBytes[FPosition]) >= kFirstFlagByte) {
    if (ReadByte() & kFlagWithPosition) ReadInteger();
  }
}

std::string TComponentReader::ReadShortString() {
  const std::size_t length = ReadByte();
  return std::string(Take(length));
}

TValueType TComponentReader::NextValue() const {
  if (FPosition >= FBytes.size()) RaiseError("Stream read error", {});
  return static_cast<TValueType>(FBytes[FPosition]);
}

bool TComponentReader::EndOfList() {
  if (NextValue() != TValueType::vaNull) return false;
  ++FPosition;
  return true;
}

std::uint8_t TComponentReader::ReadByte() {
  return static_cast<std::uint8_t>(Take(1).front());
}

std::int32_t TComponentReader::ReadInteger() {
  switch (ReadCode()) {
    case TValueType::vaInt8:
      return static_cast<std::int8_t>(ReadLittleEndian(1));
    case TValueType::vaInt16:
      return static_cast<std::int16_t>(ReadLittleEndian(2));
    case TValueType::vaInt32:
      return static_cast<std::int32_t>(ReadLittleEndian(4));
    default:
      InvalidValue();
  }
}

std::string TComponentReader::ReadString() {
  switch (ReadCode()) {
    case TValueType::vaString:
      return ReadShortString();
    case TValueType::vaLString:
      return std::string(Take(ReadLittleEndian(4)));
    default:
      InvalidValue();
  }
}

std::string TComponentReader::ReadIdent() {
  if (ReadCode() != TValueType::vaIdent) InvalidValue();
  return ReadShortString();
}

bool TComponentReader::ReadBoolean() {
  switch (ReadCode()) {
    case TValueType::vaFalse:
      return false;
    case TValueType::vaTrue:
      return true;
    default:
      InvalidValue();
  }
}

std::vector<std::string> TComponentReader::ReadSet() {
  if (ReadCode() != TValueType::vaSet) InvalidValue();
  std::vector<std::string> members;
  for (std::string member = ReadShortString(); !member.empty(); member = ReadShortString())
    members.push_back(std::move(member));
  return members;
}

void TComponentReader::ReadListBegin() {
  if (ReadCode() != TValueType::vaList) InvalidValue();
}

// A length that claims more than the rest of the stream fails here, before anything is
// allocated for it.
std::string_view TComponentReader::Take(std::size_t count) {
  if (count > FBytes.size() - FPosition) RaiseError("Stream read error", {});
  const std::string_view taken = FBytes.substr(FPosition, count);
  FPosition += count;
  return taken;
}

std::uint32_t TComponentReader::ReadLittleEndian(int size) {
  const std::string_view bytes = Take(static_cast<std::size_t>(size));
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace zolt
