#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tovu::TestServer {

// Faults that the test-control routes arm per path: the next `count` requests to that path get a given
// status and body, a delay, a dropped connection, a reply lost after the request was handled, malformed JSON,
// or a reply with one member missing.
class FaultInjector {
public:
    struct Fault {
        std::string path;
        int remaining = 1;
        int status = 0;  // 0: the request is handled normally (then malformed / missingMember apply)
        std::optional<std::string> body;
        int delayMs = 0;
        bool drop = false;
        bool lost = false;  // handled as usual (the world changes), then the connection closes with no reply
        bool malformed = false;
        std::string missingMember;
    };

    void Add(Fault fault);
    void Clear();
    // Takes one use of the first fault armed for the path.
    std::optional<Fault> Take(const std::string& path);

private:
    std::mutex mutex_;
    std::vector<Fault> faults_;
};

}  // namespace Tovu::TestServer
