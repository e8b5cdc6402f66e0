// The window session's figures, with the real program's process and this program in the
// window's place: `replay hour s`, a one-hour session of the demo (252,000 ticks of a random
// walk) replayed to its end, and `reload ms`, a ten-minute one, each from the start of the
// program's process to the picture of its last tick; beside the first, the hour headless, which
// a replay is held against. Prints the figures, asserts nothing.
// Usage: biosrt-session-figures BIOSRT_DEMO
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/session/program_process.hpp"
#include "backends/channel/program_session.hpp"

extern char** environ;

namespace biosrt {
namespace {

constexpr double kRefreshHz = 70.086;
constexpr uint64_t kHourTicks = 252'000;
constexpr uint64_t kTenMinuteTicks = 42'000;

// Walks the demo's character: a direction held or none, for a fifth of a second to two seconds.
SessionJournal random_walk(uint64_t ticks) {
    static constexpr uint8_t kDirections[] = {0x12, 0x20, 0x2D, 0x1F};  // E, D, X, S
    std::mt19937 random(20240601);
    SessionJournal journal;
    HostDateTime start;
    start.year = 2024;
    start.month = 6;
    start.day = 1;
    start.weekday = 6;
    start.hour = 12;
    journal.add_clock({0, start});
    for (uint64_t tick = 1; tick < ticks;) {
        const uint64_t length = 14 + random() % 126;
        const int direction = static_cast<int>(random() % 5);
        if (direction < 4) {
            const uint8_t press[] = {kDirections[direction]};
            const uint8_t release[] = {static_cast<uint8_t>(kDirections[direction] | 0x80)};
            journal.add_keys(tick, press);
            journal.add_keys(std::min(tick + length, ticks), release);
        }
        tick += length;
    }
    return journal;
}

// Seconds from the start of the program's process to its present of tick `ticks`, replayed.
double replay_seconds(const std::string& demo, uint64_t ticks) {
    const SessionJournal journal = random_walk(ticks);
    std::vector<std::string> words = {demo, "--clock", "2024-06-01 12:00"};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto began = std::chrono::steady_clock::now();
    std::string error;
    std::optional<ProgramProcess> process = start_program(demo, argv.data(), error);
    if (!process) {
        std::fprintf(stderr, "cannot start %s: %s\n", demo.c_str(), error.c_str());
        return -1;
    }
    SessionStart start;
    start.clock = journal.clock().front().time;
    start.replay_until = ticks;
    start.journal = journal;
    process->link->answer(Message::session_start, 0, 0, encode_session_start(start));
    double seconds = -1;
    Envelope message;
    while (seconds < 0 && process->link->next(message)) {
        if (message.kind == Message::present && message.value == ticks) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
    }
    ::kill(process->pid, SIGKILL);
    wait_program(process->pid);
    return seconds;
}

// Seconds of the same number of ticks headless, without keys.
double headless_seconds(const std::string& demo, uint64_t ticks) {
    std::vector<std::string> words = {
        demo, "--headless", "--frames", std::to_string(ticks), "--clock", "2024-06-01 12:00"};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, demo.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    const int status = wait_program(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace
}  // namespace biosrt

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BIOSRT_DEMO\n", argv[0]);
        return 2;
    }
    const double hour = biosrt::replay_seconds(argv[1], biosrt::kHourTicks);
    const double headless = biosrt::headless_seconds(argv[1], biosrt::kHourTicks);
    const double ten_minutes = biosrt::replay_seconds(argv[1], biosrt::kTenMinuteTicks);
    if (hour < 0 || headless < 0 || ten_minutes < 0) {
        return 1;
    }
    std::printf("replay hour s: %.3f (%llu ticks, %.1f us a tick; headless %.3f)\n", hour,
                static_cast<unsigned long long>(biosrt::kHourTicks),
                hour * 1e6 / static_cast<double>(biosrt::kHourTicks), headless);
    std::printf("reload ms: %.1f (a %.0f-minute session)\n", ten_minutes * 1000,
                static_cast<double>(biosrt::kTenMinuteTicks) / biosrt::kRefreshHz / 60);
    return 0;
}
