// Makes the remote-configuration fuzzer's seed corpus from sample values: each sample document (whole, for
// the document reader; each of its values, for the reader of its key and for the value conversions) and the
// built-in defaults of the key table.
//
//     remote_config_fuzz_seeds <corpus dir> <sample documents...>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/RemoteConfigTargets.h"

namespace {

// Numbers the seeds over the whole run, which keeps file names distinct when many share a name: a
// first document with one value gives Document-0, then ConfigValue-1.
int written = 0;

// The leading byte is the target's position in RemoteConfigTargets(), which the fuzzer reads back
// modulo the table's size; reordering that table makes existing seeds pick other readers.
bool WriteSeed(const std::filesystem::path& dir, std::size_t index, const std::string& name,
               const std::string& text) {
    std::ofstream out(dir / (name + "-" + std::to_string(written)), std::ios::binary);
    out.put(static_cast<char>(index));
    out << text;
    ++written;
    return static_cast<bool>(out);
}

// Gives the table's size for an unknown name, so a caller with an arbitrary key must compare
// before using the result.
std::size_t IndexOf(const std::string& name) {
    const auto& targets = Tovu::Fuzz::RemoteConfigTargets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].name == name) {
            return i;
        }
    }
    return targets.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus dir> <sample documents...>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto& targets = Tovu::Fuzz::RemoteConfigTargets();
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions off, malformed text yields a discarded value, which is not an object and
        // so fails the same test as an array would.
        const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || !document.is_object()) {
            std::fprintf(stderr, "%s is not a configuration document\n", argv[i]);
            return 1;
        }
        // Once a write fails, `ok` short-circuits the later ones, and the failure is reported
        // after the loops.
        ok = ok && WriteSeed(dir, IndexOf("Document"), "Document", document.dump());
        for (auto it = document.begin(); it != document.end(); ++it) {
            // Strings lose their JSON quotes, as remote text is raw: "on" becomes on, while 5 and
            // {"a":1} keep their JSON form.
            const std::string value = it->is_string() ? it->get<std::string>() : it->dump();
            ok = ok && WriteSeed(dir, IndexOf("ConfigValue"), "ConfigValue", value);
            // Setting targets are named by their configuration key; a key without one seeds only
            // ConfigValue.
            if (const std::size_t index = IndexOf(it.key()); index < targets.size()) {
                ok = ok && WriteSeed(dir, index, it.key(), value);
            }
        }
    }
    for (const auto& entry : Tovu::Services::RemoteConfigKeys::All) {
        ok = ok && WriteSeed(dir, IndexOf("ConfigValue"), "ConfigValue", std::string(entry.builtInDefault));
    }
    // These cover signs, an exponent, mixed truth texts and the largest signed 64-bit integer.
    for (const char* text : {"-42", "+7", "3.25e-2", "TRUE", "off", "9223372036854775807"}) {
        ok = ok && WriteSeed(dir, IndexOf("ConfigValue"), "ConfigValue", text);
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%d remote-config seeds for %zu targets\n", written, targets.size());
    return 0;
}
