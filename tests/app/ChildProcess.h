#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

/// A program started by a test, with its standard input and output as pipes: the test writes lines to it
/// and reads its answers line by line, with a time limit. It is ended (SIGTERM, then SIGKILL) when the
/// object goes, unless it has finished.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    /// Starts `argv[0]` (searched in PATH) with `env` added to this process's environment. `extra_fd_out`,
    /// when given, receives the read end of a pipe the child sees as file descriptor 3.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               int* extra_fd_out = nullptr) {
        int in[2], out[2], extra[2] = {-1, -1};
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        if (extra_fd_out && pipe(extra) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (extra_fd_out) posix_spawn_file_actions_adddup2(&actions, extra[1], 3);
        for (int fd : {in[0], in[1], out[0], out[1], extra[0], extra[1]})
            if (fd > 3) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        for (const std::string& e : env)
            environment.push_back(e);
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const int rc = posix_spawnp(&mPid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        if (extra_fd_out) {
            close(extra[1]);
            *extra_fd_out = extra[0];
        }
        mIn = in[1];
        mOut = out[0];
        if (rc != 0) {
            mPid = -1;
            return false;
        }
        return true;
    }

    bool WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        return write(mIn, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    /// Ends the child's input (a script that has ended).
    void CloseInput() {
        if (mIn >= 0) close(mIn);
        mIn = -1;
    }

    /// The next line of its output, or nullopt when it ends or `seconds` pass first.
    std::optional<std::string> ReadLine(double seconds) { return ReadLineFrom(mOut, mBuffer, seconds); }

    static std::optional<std::string> ReadLineFrom(int fd, std::string& buffer, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const size_t nl = buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    /// Waits up to `seconds` for the child to end; its exit status, or nullopt when it is still running.
    std::optional<int> Wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (mPid > 0) {
            int status = 0;
            const pid_t r = waitpid(mPid, &status, WNOHANG);
            if (r == mPid) {
                mPid = -1;
                mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            usleep(20000);
        }
        return mStatus;
    }

    void Kill() {
        CloseInput();
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            if (!Wait(5.0)) {
                kill(mPid, SIGKILL);
                Wait(5.0);
            }
        }
        if (mOut >= 0) close(mOut);
        mOut = -1;
    }

    pid_t pid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mIn = -1, mOut = -1;
    std::string mBuffer;
    std::optional<int> mStatus;
};
