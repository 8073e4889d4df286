#include "Commands.h"

namespace zolt::cli {
namespace {

int NotYetBuilt(const Arguments&) {
  throw CliError("Not available yet");
}

}  // namespace

const Command kTokensCommand = {"tokens", "tokens", NotYetBuilt, {}, {}};
const Command kSchemeCommand = {"scheme", "scheme", NotYetBuilt, {}, {}};
const Command kExportCommand = {"export", "export", NotYetBuilt, {}, {}};

}  // namespace zolt::cli
