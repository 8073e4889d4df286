#include "Commands.h"

namespace zolt::cli {
namespace {

int NotYetBuilt(const Arguments&) {
  throw CliError("Not available yet");
}

}  // namespace

const Command kCompileCommand = {"compile", "compile", NotYetBuilt, {}, {}};
const Command kMatchCommand = {"match", "match", NotYetBuilt, {}, {}};

}  // namespace zolt::cli
