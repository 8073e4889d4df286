// The value codes of the "TPF0" component stream, byte by byte: a writer that appends to a
// byte buffer and a reader over one. They know values, records and the header, nothing of the
// objects streamed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

enum class TValueType : std::uint8_t {
  vaNull = 0x00,
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,
  vaIdent = 0x07,
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaSet = 0x0B,
  vaLString = 0x0C,
};

class TComponentWriter {
 public:
  const std::string& Bytes() const { return FBytes; }

  // "TPF0", the class name and the component name.
  void WriteHeader(std::string_view className, std::string_view componentName);
  // A property record starts with its name (or dotted path); exactly one value follows.
  void WritePropName(std::string_view name) { WriteShortString(name); }
  // Ends a property list, a list value or the list of owned components.
  void WriteListEnd() { WriteCode(TValueType::vaNull); }
  void WriteListBegin() { WriteCode(TValueType::vaList); }

  // With the smallest of the three integer codes that holds the value.
  void WriteInteger(std::int32_t value);
  // vaString below 256 bytes, else vaLString.
  void WriteString(std::string_view text);
  void WriteIdent(std::string_view name);
  void WriteBoolean(bool value);
  void WriteSet(const std::vector<std::string_view>& members);

 private:
  void WriteCode(TValueType code) { FBytes += static_cast<char>(code); }
  void WriteShortString(std::string_view text);
  void WriteLittleEndian(std::uint32_t value, int size);

  std::string FBytes;
};

// Every read past the end throws "Stream read error"; a value of an unexpected code throws
// "Invalid property value"; a wrong signature "Invalid stream format".
class TComponentReader {
 public:
  explicit TComponentReader(std::string_view bytes) : FBytes(bytes) {}

  // Checks the signature and skips a flag byte (with its integer, when it has one). A wrong
  // signature's error names the stream ("Invalid stream format: FILE") when it has a name.
  void ReadSignature(std::string_view streamName = {});
  std::string ReadShortString();
  // The code of the next value, not consumed.
  TValueType NextValue() const;
  // True, and consumed, when the next byte ends a list; false, nothing consumed, otherwise.
  bool EndOfList();
  std::uint8_t ReadByte();

  std::int32_t ReadInteger();
  std::string ReadString();  // vaString or vaLString
  std::string ReadIdent();
  bool ReadBoolean();  // vaFalse or vaTrue
  std::vector<std::string> ReadSet();
  void ReadListBegin();

 private:
  TValueType ReadCode() { return static_cast<TValueType>(ReadByte()); }
  std::string_view Take(std::size_t count);
  std::uint32_t ReadLittleEndian(int size);

  std::string_view FBytes;
  std::size_t FPosition = 0;
};

}  // namespace zolt
