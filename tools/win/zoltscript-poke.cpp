// zoltscript-poke.exe SERVICE COMMAND: hands COMMAND to a running client the way the editor
// does after saving a script (topic "COMMAND", item " ", the text with its NUL, no wait for
// an answer). For trying the Windows client link against a client or a test server.
#include <cstdio>
#include <string>

#include "platform/DdeClientConv.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zoltscript-poke SERVICE COMMAND\n", stderr);
    return 2;
  }
  const std::string service = argv[1];
  zolt::TDdeClientConv conversation;
  conversation.SetLink(service, "COMMAND");
  const bool open = conversation.OpenLink();
  const bool handedOver = conversation.PokeData(" ", argv[2]);
  conversation.CloseLink();
  // Like the editor, a missing or unwilling client is no failure; the note is for the user.
  if (!open) {
    std::fprintf(stderr, "No DDE server answered for service \"%s\", topic \"COMMAND\".\n",
                 service.c_str());
  } else if (!handedOver) {
    std::fputs("The DDE library did not take the poke.\n", stderr);
  }
  return 0;
}
