/* A DDE server for testing the client link: registers SERVICE, accepts conversations on the
   topic "COMMAND" and writes one line per event to OUTPUT (stdout without it), then exits
   after SECONDS.
     READY <service>
     CONNECT topic=<topic>
     POKE format=<number> item="<item>" size=<bytes> hex=<bytes as hex>
     DISCONNECT
     DONE
   Usage: dde-test-server.exe SERVICE SECONDS [OUTPUT] */
#include <windows.h>
/* windows.h first: ddeml.h relies on its types. */
#include <ddeml.h>

#include <fcntl.h>
#include <io.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

static DWORD gInstance;
static HSZ gService;
static HSZ gTopic;
static FILE* gOut;

static void EndRecord(void) {
  fputc('\n', gOut);
  fflush(gOut);
}

static void Record(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(gOut, format, args);
  va_end(args);
  EndRecord();
}

static void RecordPoke(UINT format, HSZ item, HDDEDATA data) {
  char itemName[256] = "";
  DdeQueryStringA(gInstance, item, itemName, sizeof itemName, CP_WINANSI);
  DWORD size = 0;
  const BYTE* bytes = DdeAccessData(data, &size);
  fprintf(gOut, "POKE format=%u item=\"%s\" size=%lu hex=", format, itemName, (unsigned long)size);
  for (DWORD i = 0; bytes != NULL && i < size; ++i) {
    fprintf(gOut, "%02x", bytes[i]);
  }
  EndRecord();
  if (bytes != NULL) DdeUnaccessData(data);
}

/* Like many servers, this one answers a client that names no service, so that a client
   sending one is seen. */
static HDDEDATA AnswerWildConnect(HSZ topic) {
  if (topic != NULL && DdeCmpStringHandles(topic, gTopic) != 0) return NULL;
  HSZPAIR pairs[2] = {{gService, gTopic}, {NULL, NULL}};
  return DdeCreateDataHandle(gInstance, (LPBYTE)pairs, sizeof pairs, 0, NULL, 0, 0);
}

static HDDEDATA CALLBACK OnTransaction(UINT type, UINT format, HCONV conv, HSZ topic, HSZ item,
                                       HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2) {
  (void)conv;
  (void)data1;
  (void)data2;
  switch (type) {
    case XTYP_CONNECT:
      return (HDDEDATA)(INT_PTR)(DdeCmpStringHandles(topic, gTopic) == 0);
    case XTYP_WILDCONNECT:
      return AnswerWildConnect(topic);
    case XTYP_CONNECT_CONFIRM: {
      char topicName[256] = "";
      DdeQueryStringA(gInstance, topic, topicName, sizeof topicName, CP_WINANSI);
      Record("CONNECT topic=%s", topicName);
      return NULL;
    }
    case XTYP_POKE:
      RecordPoke(format, item, data);
      return (HDDEDATA)DDE_FACK;
    case XTYP_DISCONNECT:
      Record("DISCONNECT");
      return NULL;
    default:
      return NULL;
  }
}

/* Runs the message loop until our own thread timer fires; the library's windows live on it. */
static void ServeFor(UINT seconds) {
  const UINT_PTR timer = SetTimer(NULL, 0, seconds * 1000u, NULL);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == NULL && message.wParam == timer) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  KillTimer(NULL, timer);
}

static int RegisterAndServe(const char* serviceName, UINT seconds) {
  gService = DdeCreateStringHandleA(gInstance, serviceName, CP_WINANSI);
  gTopic = DdeCreateStringHandleA(gInstance, "COMMAND", CP_WINANSI);
  const int registered = gService != NULL && gTopic != NULL &&
                         DdeNameService(gInstance, gService, NULL, DNS_REGISTER) != NULL;
  if (registered) {
    Record("READY %s", serviceName);
    ServeFor(seconds);
    DdeNameService(gInstance, gService, NULL, DNS_UNREGISTER);
    Record("DONE");
  } else {
    fputs("cannot register the service\n", stderr);
  }
  if (gTopic != NULL) DdeFreeStringHandle(gInstance, gTopic);
  if (gService != NULL) DdeFreeStringHandle(gInstance, gService);
  return registered ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fputs("usage: dde-test-server SERVICE SECONDS [OUTPUT]\n", stderr);
    return 2;
  }
  /* Binary, so that the lines end in LF alone wherever they are read. */
  _setmode(_fileno(stdout), _O_BINARY);
  gOut = argc == 4 ? fopen(argv[3], "wb") : stdout;
  if (gOut == NULL) {
    fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  const DWORD callbacks = APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS |
                          CBF_FAIL_ADVISES | CBF_FAIL_REQUESTS | CBF_FAIL_EXECUTES;
  int status = 1;
  if (DdeInitializeA(&gInstance, OnTransaction, callbacks, 0) == DMLERR_NO_ERROR) {
    status = RegisterAndServe(argv[1], (UINT)atoi(argv[2]));
    DdeUninitialize(gInstance);
  } else {
    fputs("DdeInitialize failed\n", stderr);
  }
  if (gOut != stdout) fclose(gOut);
  return status;
}
