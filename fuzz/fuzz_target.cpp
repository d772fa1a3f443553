// One libFuzzer target per reader; FUZZ_READER names it (see CMakeLists.txt).
#include <cstdint>
#include <cstdlib>

#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Reader read = fuzz::readerNamed(FUZZ_READER);
    if (!read) std::abort();
    read(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
