// Makes the stored-values fuzzer's seed corpus: for every target, the entries the game's own writers store
// for a few sample values, each behind the byte that picks the target.
//
//     stored_values_fuzz_seeds <corpus dir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/StoredValueTargets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto& targets = Tovu::Fuzz::StoredValueTargets();
    int written = 0;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        int n = 0;
        for (const std::string& text : targets[index].samples()) {
            std::ofstream out(dir / (targets[index].name + "-" + std::to_string(n++)), std::ios::binary);
            out.put(static_cast<char>(index));
            out << text;
            if (!out) {
                std::fprintf(stderr, "cannot write a seed into %s\n", dir.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d stored-value seeds for %zu targets\n", written, targets.size());
    return 0;
}
