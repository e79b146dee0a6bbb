#include "hook/common/CaptureShared.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace qs::hook {
namespace {

// A capture thread in miniature: it runs what it is sent until Quit, as the back-ends do.
struct Runner {
    CaptureShared shared;
    std::deque<std::pair<std::uint64_t, Command>> queue;
    std::vector<Command> ran;
    std::thread thread;

    bool post(Command command) {
        return shared.postAndWait(command, [this](Command posted, std::uint64_t id) {
            queue.emplace_back(id, posted);
            shared.m_changed.notify_all();
            return true;
        });
    }

    void start() {
        thread = std::thread([this] {
            for (bool quit = false; !quit;) {
                std::pair<std::uint64_t, Command> next;
                {
                    std::unique_lock lock(shared.m_mutex);
                    shared.m_changed.wait(lock, [&] { return !queue.empty(); });
                    next = queue.front();
                    queue.pop_front();
                }
                ran.push_back(next.second);
                quit = next.second == Command::Quit;
                // The last command is answered by the end, as when a thread ends before it.
                if (!quit) {
                    shared.done(next.first);
                }
            }
            shared.end();
        });
    }
};

TEST(CaptureShared, APostReturnsOnceTheThreadHasRunItAndNotAfterTheEnd) {
    Runner runner;
    runner.start();
    EXPECT_TRUE(runner.post(Command::Suspend));
    // Seen by the caller as soon as post returns: the thread has run it.
    EXPECT_EQ(runner.ran, (std::vector<Command>{Command::Suspend}));
    EXPECT_TRUE(runner.post(Command::Resume));
    EXPECT_TRUE(runner.post(Command::Quit));
    runner.thread.join();
    EXPECT_TRUE(runner.shared.ended());
    EXPECT_EQ(runner.ran, (std::vector<Command>{Command::Suspend, Command::Resume, Command::Quit}));

    bool sent = false;
    EXPECT_FALSE(runner.shared.postAndWait(Command::Options, [&](Command, std::uint64_t) { return sent = true; }));
    EXPECT_FALSE(sent);
}

TEST(CaptureShared, AThreadThatCannotBeWokenIsNotWaitedFor) {
    CaptureShared shared;
    EXPECT_FALSE(shared.postAndWait(Command::Options, [](Command, std::uint64_t) { return false; }));
}

} // namespace
} // namespace qs::hook
