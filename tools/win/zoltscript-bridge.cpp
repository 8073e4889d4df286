// zoltscript-bridge.exe: the Windows half of `zoltscript bridge`. It runs under Wine beside the
// client and is kept running: it reads requests from stdin and hands each command to the
// client's DDE server through the editor's own conversation and Windows transport, answering
// one line per request on stdout (platform/DdeBridgeProtocol.h). It ends at the end of stdin.
//
// The DDE library's windows belong to the thread that started it, and a thread that stops
// pumping messages stalls every program that broadcasts a DDE initiate. So the main thread
// owns the conversation and keeps pumping while a second thread waits on stdin.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/DdeBridgeProtocol.h"
#include "platform/DdeClientConv.h"

namespace {

class EventHandle {
 public:
  EventHandle() : FHandle(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~EventHandle() {
    if (FHandle != nullptr) CloseHandle(FHandle);
  }
  EventHandle(const EventHandle&) = delete;
  EventHandle& operator=(const EventHandle&) = delete;
  HANDLE get() const { return FHandle; }

 private:
  HANDLE FHandle;
};

// Hands one request at a time from the reader to the main thread; nullopt marks the end.
struct Mailbox {
  EventHandle Filled;
  EventHandle Emptied;
  std::optional<zolt::TBridgeRequest> Request;
};

DWORD WINAPI ReadRequests(LPVOID parameter) {
  Mailbox& mailbox = *static_cast<Mailbox*>(parameter);
  do {
    mailbox.Request = zolt::ReadBridgeRequest(stdin);
    SetEvent(mailbox.Filled.get());
    if (!mailbox.Request) return 0;
  } while (WaitForSingleObject(mailbox.Emptied.get(), INFINITE) == WAIT_OBJECT_0);
  return 0;
}

// Like the editor's save: open, poke the command with its NUL without waiting, close.
std::string_view Forward(zolt::TDdeClientConv& conversation, const zolt::TBridgeRequest& request) {
  conversation.SetLink(request.Service, request.Topic);
  if (!conversation.OpenLink()) return zolt::kBridgeNoServer;
  const bool handedOver = conversation.PokeData(request.Item, request.Command);
  conversation.CloseLink();
  return handedOver ? zolt::kBridgeSent : zolt::kBridgeRefused;
}

void Answer(std::string_view word) {
  std::fwrite(word.data(), 1, word.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

int main() {
  // Binary: a command's bytes pass unchanged, and 0x1A does not end the input.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  Mailbox mailbox;
  if (mailbox.Filled.get() == nullptr || mailbox.Emptied.get() == nullptr) return 1;
  HANDLE reader = CreateThread(nullptr, 0, ReadRequests, &mailbox, 0, nullptr);
  if (reader == nullptr) return 1;

  zolt::TDdeClientConv conversation;  // one for the whole run: it keeps the DDE instance
  HANDLE filled = mailbox.Filled.get();
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &filled, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) {
      if (!mailbox.Request) break;
      Answer(Forward(conversation, *mailbox.Request));
      SetEvent(mailbox.Emptied.get());
    } else if (woken == WAIT_OBJECT_0 + 1) {
      DispatchWaitingMessages();
    } else {
      return 1;
    }
  }
  WaitForSingleObject(reader, INFINITE);
  CloseHandle(reader);
  return 0;
}
