// The libFuzzer entry of one fuzz target: the build names the harness in ZOLT_FUZZ_HARNESS.
#include <cstddef>
#include <cstdint>

#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zolt::fuzz::TFuzzHarness* const harness =
      zolt::fuzz::FindFuzzHarness(ZOLT_FUZZ_HARNESS);
  harness->Run({reinterpret_cast<const char*>(data), size});
  return 0;
}
