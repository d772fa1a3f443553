#include <gtest/gtest.h>

#include <filesystem>

#include "readers.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// The shipped files each reader's fuzzer starts from (scripts/fuzz seeds it with the same).
std::vector<fs::path> shippedFiles(const std::string& reader) {
    const fs::path assets = STEPWISE_ASSETS_DIR;
    std::vector<fs::path> out;
    auto folder = [&](const fs::path& dir) {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    };
    if (reader == "scene") folder(assets / "scenes");
    if (reader == "template") folder(assets / "templates");
    if (reader == "project") out.push_back(assets / "project.json");
    if (reader == "build") out.push_back(assets / "build.json");
    if (reader == "input_script") folder(assets / "solutions");
    return out;
}

class FuzzCorpus : public ::testing::TestWithParam<fuzz::NamedReader> {};

// What the fuzzers found, and files damaged by hand, replayed with the normal compiler: each
// reader refuses or takes them, and none crashes, hangs or throws.
TEST_P(FuzzCorpus, EachReaderTakesItsCorpusAndTheShippedFiles) {
    std::vector<fs::path> files = shippedFiles(GetParam().name);
    const fs::path corpus = fs::path(STEPWISE_FUZZ_DIR) / "corpus" / GetParam().name;
    for (const auto& e : fs::directory_iterator(corpus))
        if (e.is_regular_file()) files.push_back(e.path());
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        EXPECT_NO_THROW(GetParam().read(test::readText(f)));
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus, ::testing::ValuesIn(fuzz::readers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
