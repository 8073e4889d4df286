#include "Commands.h"

namespace zolt::cli {
namespace {

int NotYetBuilt(const Arguments&) {
  throw CliError("Not available yet");
}

}  // namespace

const Command kCatCommand = {"cat", "cat", NotYetBuilt, {}, {}};
const Command kPutCommand = {"put", "put", NotYetBuilt, {}, {}};

}  // namespace zolt::cli
