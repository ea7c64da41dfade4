// The tovu-server program as a user runs it: start it on a free port with a database, read its port from
// its output, sign up, log in as a guest and spin over HTTP, then stop it with SIGTERM.
#include "testserver/ServerTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace Tovu::TestServer::Testing {
namespace {

class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            std::vector<char*> argv;
            for (const auto& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }

    // Reads output until it holds a full line containing `marker`, or the time-out passes.
    std::string WaitForLine(const std::string& marker, int timeoutMs) {
        std::string text;
        while (text.find(marker) == std::string::npos ||
               text.find('\n', text.find(marker)) == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) {
                break;
            }
            char buffer[256];
            ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    // SIGTERM, then Wait.
    int Terminate(int timeoutMs) {
        kill(pid_, SIGTERM);
        return Wait(timeoutMs);
    }

    // The exit status, once its output ends (the pipe closes when it exits); killed after the time-out.
    int Wait(int timeoutMs) {
        char buffer[256];
        for (;;) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) {
                kill(pid_, SIGKILL);
                break;
            }
            if (read(out_, buffer, sizeof buffer) <= 0) {
                break;
            }
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Started() const { return pid_ > 0 && out_ >= 0; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(ProgramTest, RunsFromTheBuildAndServesAGuestSpin) {
    std::string db =
        (std::filesystem::temp_directory_path() / ("tovu-program-" + std::to_string(getpid()) + ".db"))
            .string();
    Program program({TOVU_SERVER_BINARY, "--port", "0", "--db", db});
    ASSERT_TRUE(program.Started());
    std::string output = program.WaitForLine("listening on 127.0.0.1:", 20000);
    auto at = output.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << output;
    int port = std::stoi(output.substr(at + 10));
    ASSERT_GT(port, 0);

    Client client(port);
    auto signUp = client.Post("/auth/signUp");
    ASSERT_EQ(signUp.status, 200);
    std::string token = signUp.body["idToken"];
    auto login = client.Post("/login/guest", json::object(), token);
    ASSERT_EQ(login.status, 200);
    EXPECT_TRUE(login.body["isNewUser"].get<bool>());
    auto spin = client.Post("/spin", {{"multiplier", 1}}, token);
    ASSERT_EQ(spin.status, 200) << spin.text;
    EXPECT_EQ(spin.body["spinResult"]["reels"].size(), 3u);
    EXPECT_EQ(spin.body["userData"]["currencies"]["spin"]["balance"].get<int>() >= 49, true);

    EXPECT_EQ(program.Terminate(20000), 0);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(db + suffix);
    }
}

TEST(ProgramTest, RefusesUnknownOptions) {
    Program program({TOVU_SERVER_BINARY, "--no-such-option"});
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.Wait(20000), 2);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
