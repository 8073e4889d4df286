#include "Commands.h"

namespace zolt::cli {
namespace {

int NotYetBuilt(const Arguments&) {
  throw CliError("Not available yet");
}

}  // namespace

const Command kReloadCommand = {"reload", "reload", NotYetBuilt, {}, {}};
const Command kListenCommand = {"listen", "listen", NotYetBuilt, {}, {}};

}  // namespace zolt::cli
