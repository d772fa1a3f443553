#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// One data file reader of the game, fed a whole file as it could lie on the disk. A reader
// may refuse the file; it must never crash, hang or throw.
using Reader = void (*)(const std::string& text);

struct NamedReader {
    const char* name;  // also the corpus folder: fuzz/corpus/<name>/
    Reader read;
};

const std::vector<NamedReader>& readers();
Reader readerNamed(const std::string& name);

}  // namespace fuzz
