#include "DdeClientConv.h"

namespace zolt {

TDdeClientConv::TDdeClientConv() : FTransport(MakeDdeTransport()) {}

TDdeClientConv::~TDdeClientConv() {
  CloseLink();
}

void TDdeClientConv::SetLink(std::string service, std::string topic) {
  CloseLink();
  FService = std::move(service);
  FTopic = std::move(topic);
}

bool TDdeClientConv::OpenLink() {
  CloseLink();
  FOpen = FTransport->Connect(FService, FTopic);
  return FOpen;
}

bool TDdeClientConv::PokeData(const std::string& item, std::string_view text) {
  if (!FOpen) return false;
  std::string data(text);
  data.push_back('\0');
  return FTransport->Poke(item, data);
}

void TDdeClientConv::CloseLink() {
  if (!FOpen) return;
  FTransport->Disconnect();
  FOpen = false;
}

}  // namespace zolt
