// The client conversation's transport on Windows: the DDE management library. The transport
// keeps one library instance from its first conversation to its end, so a program that sends
// many commands (the bridge under Wine) initializes the library once; a conversation's
// handles live exactly from Connect to Disconnect. All of it belongs to the one thread that
// uses the transport.
#include <windows.h>
// windows.h first: ddeml.h relies on its types.
#include <ddeml.h>

#include <optional>

#include "platform/DdeClientConv.h"

namespace zolt {
namespace {

// A client-only instance is asked nothing it must answer.
HDDEDATA CALLBACK IgnoreTransactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return nullptr;
}

class DdeInstance {
 public:
  DdeInstance() {
    if (DdeInitializeA(&FId, IgnoreTransactions, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) FId = 0;
  }
  ~DdeInstance() {
    if (valid()) DdeUninitialize(FId);
  }
  DdeInstance(const DdeInstance&) = delete;
  DdeInstance& operator=(const DdeInstance&) = delete;
  bool valid() const { return FId != 0; }
  DWORD id() const { return FId; }

 private:
  DWORD FId = 0;
};

class DdeString {
 public:
  DdeString(DWORD instance, const std::string& text)
      : FInstance(instance), FHandle(DdeCreateStringHandleA(instance, text.c_str(), CP_WINANSI)) {}
  ~DdeString() {
    if (valid()) DdeFreeStringHandle(FInstance, FHandle);
  }
  DdeString(const DdeString&) = delete;
  DdeString& operator=(const DdeString&) = delete;
  bool valid() const { return FHandle != nullptr; }
  HSZ get() const { return FHandle; }

 private:
  DWORD FInstance;
  HSZ FHandle;
};

class DdeConversation {
 public:
  DdeConversation(DWORD instance, const std::string& service, const std::string& topic) {
    const DdeString serviceName(instance, service);
    const DdeString topicName(instance, topic);
    if (serviceName.valid() && topicName.valid()) {
      FHandle = DdeConnect(instance, serviceName.get(), topicName.get(), nullptr);
    }
  }
  ~DdeConversation() {
    if (valid()) DdeDisconnect(FHandle);
  }
  DdeConversation(const DdeConversation&) = delete;
  DdeConversation& operator=(const DdeConversation&) = delete;
  bool valid() const { return FHandle != nullptr; }
  HCONV get() const { return FHandle; }

 private:
  HCONV FHandle = nullptr;
};

class DdeWin32Transport : public TDdeTransport {
 public:
  bool Connect(const std::string& service, const std::string& topic) override {
    Disconnect();
    // The library reads an empty service name as "any server offering the topic", which
    // would hand the command to whatever program happens to answer.
    if (service.empty()) return false;
    if (!FInstance || !FInstance->valid()) FInstance.emplace();
    if (!FInstance->valid()) return false;
    FConversation.emplace(FInstance->id(), service, topic);
    if (!FConversation->valid()) FConversation.reset();
    return FConversation.has_value();
  }

  bool Poke(const std::string& item, std::string_view data) override {
    if (!FConversation) return false;
    const DdeString itemName(FInstance->id(), item);
    if (!itemName.valid()) return false;
    std::string bytes(data);  // the library takes a writable buffer, and copies it
    DWORD transaction = 0;
    return DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()),
                                static_cast<DWORD>(bytes.size()), FConversation->get(),
                                itemName.get(), CF_TEXT, XTYP_POKE, TIMEOUT_ASYNC,
                                &transaction) != nullptr;
  }

  void Disconnect() override { FConversation.reset(); }

 private:
  // Declared first, so that a conversation still open at the end closes before it.
  std::optional<DdeInstance> FInstance;
  std::optional<DdeConversation> FConversation;
};

}  // namespace

std::unique_ptr<TDdeTransport> MakeDdeTransport() {
  return std::make_unique<DdeWin32Transport>();
}

}  // namespace zolt
