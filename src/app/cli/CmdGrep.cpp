#include "Commands.h"

namespace zolt::cli {
namespace {

int NotYetBuilt(const Arguments&) {
  throw CliError("Not available yet");
}

}  // namespace

const Command kGrepCommand = {"grep", "grep", NotYetBuilt, {}, {}};

}  // namespace zolt::cli
