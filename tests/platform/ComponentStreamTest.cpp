// The component stream's value codes: the writer picks the smallest code, the reader reads
// every code back and fails cleanly on short or foreign input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/ComponentStream.h"

namespace zolt {
namespace {

struct IntegerCase {
  const char* name;
  std::int32_t value;
  std::string bytes;
};

class IntegerCoding : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerCoding, UsesTheSmallestCodeAndReadsBack) {
  TComponentWriter writer;
  writer.WriteInteger(GetParam().value);
  EXPECT_EQ(writer.Bytes(), GetParam().bytes);
  TComponentReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadInteger(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerCoding,
    testing::Values(IntegerCase{"Zero", 0, std::string("\x02\x00", 2)},
                    IntegerCase{"Int8Low", -128, "\x02\x80"},
                    IntegerCase{"Int8High", 127, "\x02\x7f"},
                    IntegerCase{"Int16Low", -129, "\x03\x7f\xff"},
                    IntegerCase{"Int16", 216, std::string("\x03\xd8\x00", 3)},
                    IntegerCase{"Int16High", 32767, "\x03\xff\x7f"},
                    IntegerCase{"Int32", 32768, std::string("\x04\x00\x80\x00\x00", 5)},
                    IntegerCase{"Int32Low", std::numeric_limits<std::int32_t>::min(),
                                std::string("\x04\x00\x00\x00\x80", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentStream, ValuesReadBackAsWritten) {
  const std::string longText(256, 'x');
  TComponentWriter writer;
  writer.WriteHeader("TThing", "Thing1");
  writer.WritePropName("Items");
  writer.WriteListBegin();
  writer.WriteString("");
  writer.WriteString(std::string(255, 'y'));
  writer.WriteString(longText);
  writer.WriteListEnd();
  writer.WriteIdent("clRed");
  writer.WriteBoolean(true);
  writer.WriteBoolean(false);
  writer.WriteSet({"fsBold", "fsItalic"});
  writer.WriteSet({});

  const std::string& bytes = writer.Bytes();
  EXPECT_EQ(bytes.substr(0, 20), "TPF0\x06TThing\x06Thing1\x05I");
  const std::string tail(
      "\x09\x08\x0b\x06"
      "fsBold"
      "\x08"
      "fsItalic"
      "\x00\x0b\x00",
      22);
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  TComponentReader reader(bytes);
  reader.ReadSignature();
  EXPECT_EQ(reader.ReadShortString(), "TThing");
  EXPECT_EQ(reader.ReadShortString(), "Thing1");
  EXPECT_EQ(reader.ReadShortString(), "Items");
  reader.ReadListBegin();
  EXPECT_EQ(reader.NextValue(), TValueType::vaString);
  EXPECT_EQ(reader.ReadString(), "");
  EXPECT_EQ(reader.ReadString(), std::string(255, 'y'));
  EXPECT_EQ(reader.NextValue(), TValueType::vaLString);
  EXPECT_EQ(reader.ReadString(), longText);
  EXPECT_TRUE(reader.EndOfList());
  EXPECT_EQ(reader.ReadIdent(), "clRed");
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_FALSE(reader.ReadBoolean());
  EXPECT_THAT(reader.ReadSet(), testing::ElementsAre("fsBold", "fsItalic"));
  EXPECT_FALSE(reader.EndOfList());
  EXPECT_TRUE(reader.ReadSet().empty());
  EXPECT_THROW(reader.ReadByte(), std::runtime_error);
}

std::string ErrorOf(const std::function<void(TComponentReader&)>& read, std::string_view bytes) {
  TComponentReader reader(bytes);
  try {
    read(reader);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return {};
}

TEST(ComponentStream, ReadErrors) {
  const auto signature = [](TComponentReader& r) { r.ReadSignature(); };
  EXPECT_EQ(ErrorOf(signature, ""), "Stream read error");
  EXPECT_EQ(ErrorOf(signature, "TPF"), "Stream read error");
  EXPECT_EQ(ErrorOf(signature, "TPF1"), "Invalid stream format");
  EXPECT_EQ(ErrorOf(signature, "TPF0\xf2"), "Stream read error");  // its position is missing
  EXPECT_EQ(ErrorOf(signature, "TPF0\xf2\x02\x01"), "");
  EXPECT_EQ(ErrorOf(signature, "TPF0\xf1\x05"), "");  // no position: the next byte stays

  const auto integer = [](TComponentReader& r) { r.ReadInteger(); };
  EXPECT_EQ(ErrorOf(integer, "\x03\x01"), "Stream read error");
  EXPECT_EQ(ErrorOf(integer, "\x06\x01x"), "Invalid property value");
  const auto text = [](TComponentReader& r) { r.ReadString(); };
  EXPECT_EQ(ErrorOf(text,
                    "\x06\x05"
                    "abc"),
            "Stream read error");
  EXPECT_EQ(ErrorOf(text,
                    "\x0c\xff\xff\xff\xff"
                    "abc"),
            "Stream read error");
  EXPECT_EQ(ErrorOf(text, "\x07\x01x"), "Invalid property value");
  const auto set = [](TComponentReader& r) { r.ReadSet(); };
  EXPECT_EQ(ErrorOf(set,
                    "\x0b\x02"
                    "ab"),
            "Stream read error");
  EXPECT_EQ(ErrorOf(set, "\x01"), "Invalid property value");
  EXPECT_EQ(ErrorOf([](TComponentReader& r) { r.ReadBoolean(); }, "\x02\x01"),
            "Invalid property value");
  EXPECT_EQ(ErrorOf([](TComponentReader& r) { r.ReadIdent(); }, "\x06\x01x"),
            "Invalid property value");
  EXPECT_EQ(ErrorOf([](TComponentReader& r) { r.ReadListBegin(); }, "\x0b"),
            "Invalid property value");
  EXPECT_EQ(ErrorOf([](TComponentReader& r) { r.EndOfList(); }, ""), "Stream read error");
}

}  // namespace
}  // namespace zolt
