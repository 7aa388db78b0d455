// Without libFuzzer: runs the content fuzz target once on each file given (or each file in each
// folder given), so the inputs that once broke the loader are tried by every build's tests.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    int failed = 0;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read this input\n", input.c_str());
            failed = 1;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::printf("%s: %s\n", input.c_str(), RunSceneInput(bytes).c_str());
    }
    std::printf("%zu inputs ran\n", inputs.size());
    return failed;
}
