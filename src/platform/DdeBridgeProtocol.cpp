#include "DdeBridgeProtocol.h"

namespace zolt {
namespace {

// As large as the largest poke the local link accepts.
constexpr std::size_t kLargestField = 1 << 20;

void AppendField(std::string& request, std::string_view field) {
  request.append(std::to_string(field.size())).push_back(':');
  request.append(field);
}

bool ReadField(std::FILE* input, std::string& field) {
  std::size_t size = 0;
  int digits = 0;
  int next = 0;
  while ((next = std::getc(input)) >= '0' && next <= '9') {
    size = size * 10 + static_cast<std::size_t>(next - '0');
    if (++digits > 7 || size > kLargestField) return false;
  }
  if (next != ':' || digits == 0) return false;
  field.resize(size);
  return std::fread(field.data(), 1, size, input) == size;
}

}  // namespace

std::string FormatBridgeRequest(const TBridgeRequest& request) {
  std::string bytes;
  for (const std::string* field :
       {&request.Service, &request.Topic, &request.Item, &request.Command}) {
    AppendField(bytes, *field);
  }
  return bytes;
}

std::optional<TBridgeRequest> ReadBridgeRequest(std::FILE* input) {
  TBridgeRequest request;
  for (std::string* field : {&request.Service, &request.Topic, &request.Item, &request.Command}) {
    if (!ReadField(input, *field)) return std::nullopt;
  }
  return request;
}

}  // namespace zolt
