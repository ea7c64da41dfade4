// Makes the fuzzer's seed corpus from sample replies: for each file, one seed whose first byte picks the
// record the file holds and whose rest is the file's text. A file is matched to its record by its name: a
// record name before the first dot ("LoginResponse.json", "SpinResponseData.nulls.json") or one of the
// local server's fixture names; a file of any other name becomes a seed for every record.
//
//     records_fuzz_seeds <corpus dir> <sample files...>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz/RecordTargets.h"

namespace {

const std::map<std::string, std::string> kFixtureRecords = {
    {"login-reply", "LoginResponse"},   {"spin-reply", "SpinResponseData"}, {"build-reply", "BuildResponse"},
    {"attack-reply", "AttackResponse"}, {"loot-reply", "LootResponse"},     {"user-data", "UserDataResponse"},
};

bool WriteSeed(const std::filesystem::path& dir, std::size_t index, const std::string& stem,
               const std::string& text) {
    const auto path = dir / (std::to_string(index) + "-" + stem);
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(index));
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus dir> <sample files...>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto& targets = Tovu::Fuzz::RecordTargets();
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path file = argv[i];
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const std::string filename = file.filename().string();
        std::string record = filename.substr(0, filename.find('.'));
        if (const auto fixture = kFixtureRecords.find(record); fixture != kFixtureRecords.end()) {
            record = fixture->second;
        }
        bool matched = false;
        for (std::size_t index = 0; index < targets.size(); ++index) {
            if (targets[index].name == record) {
                matched = true;
                if (!WriteSeed(dir, index, filename, text.str())) {
                    return 1;
                }
                ++written;
            }
        }
        if (!matched) {
            for (std::size_t index = 0; index < targets.size(); ++index) {
                if (!WriteSeed(dir, index, filename, text.str())) {
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("%d seeds for %zu records in %s\n", written, targets.size(), dir.c_str());
    return 0;
}
