// The way a second start reaches the running program on Windows, on Wine's named pipes: the
// running side publishes in this process and serves on its event loop here, the second starts
// call from threads of their own, as other processes would.
#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qs {
namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_platform_win32_channel";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Received {
    InstanceCommand command;
    std::string file;
    bool operator==(const Received&) const = default;
    bool operator<(const Received& other) const { return file < other.file; }
    friend void PrintTo(const Received& received, std::ostream* out) {
        *out << InstanceCommandName(received.command) << " '" << received.file << "'";
    }
};

struct Answer {
    bool ok = false;
    std::string message;
};

// A second start's call, on a thread of its own.
std::future<Answer> callLater(InstanceCommand command, std::string file = {}) {
    return std::async(std::launch::async, [command, file = std::move(file)] {
        const std::unique_ptr<InstanceChannel> caller = MakeInstanceChannel();
        const Result result = caller->call(command, file);
        return Answer{static_cast<bool>(result), result.message()};
    });
}

// Serves on this thread's event loop until every call has its answer and `handled` commands ran
// (or a deadline well past the calls' own has passed).
void serveUntil(std::vector<std::future<Answer>>& calls, const std::vector<Received>& received, std::size_t handled) {
    const QDeadlineTimer deadline(3 * kInstanceCallTimeoutMs);
    const auto answered = [&calls] {
        return std::all_of(calls.begin(), calls.end(), [](const std::future<Answer>& call) {
            return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    };
    while (!deadline.hasExpired() && (!answered() || received.size() < handled)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(PipeInstanceChannel, CallsAtOnceAreEachAnsweredAndCarriedOutOnce) {
    application();
    std::vector<Received> received;
    const std::unique_ptr<InstanceChannel> running = MakeInstanceChannel();
    ASSERT_TRUE(running->publish([&received](InstanceCommand command, const std::string& file) {
        received.push_back({command, file});
    }));
    // Second starts close together, each in the pipe instance it found waiting.
    std::vector<Received> sent;
    std::vector<std::future<Answer>> calls;
    for (int i = 0; i < 4; ++i) {
        sent.push_back({InstanceCommand::Import, "C:\\Données\\patrons é€ " + std::to_string(i) + ".AI"});
        calls.push_back(callLater(sent.back().command, sent.back().file));
    }
    serveUntil(calls, received, sent.size());
    for (std::future<Answer>& call : calls) {
        const Answer answer = call.get();
        EXPECT_TRUE(answer.ok) << answer.message;
    }
    std::sort(received.begin(), received.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(received, sent);
}

TEST(PipeInstanceChannel, ACallIsAnsweredWhileTheProgramIsBusyWithTheOneBefore) {
    application();
    std::vector<Received> received;
    std::future<Answer> second;
    Answer secondWhileBusy;
    const std::unique_ptr<InstanceChannel> running = MakeInstanceChannel();
    ASSERT_TRUE(running->publish([&](InstanceCommand command, const std::string& file) {
        received.push_back({command, file});
        if (command != InstanceCommand::Show) {
            return;
        }
        // The program is busy with the first command (a fade under load, a long import) for
        // longer than a caller waits: the next second start still has its answer meanwhile.
        second = callLater(InstanceCommand::Options);
        if (second.wait_for(std::chrono::milliseconds(2 * kInstanceCallTimeoutMs)) == std::future_status::ready) {
            secondWhileBusy = second.get();
        } else {
            secondWhileBusy.message = "no answer while the program was busy";
        }
    }));
    std::vector<std::future<Answer>> calls;
    calls.push_back(callLater(InstanceCommand::Show));
    serveUntil(calls, received, 2);
    const Answer first = calls.front().get();
    EXPECT_TRUE(first.ok) << first.message;
    EXPECT_TRUE(secondWhileBusy.ok) << secondWhileBusy.message;
    EXPECT_EQ(received, (std::vector<Received>{{InstanceCommand::Show, {}}, {InstanceCommand::Options, {}}}));
}

TEST(PipeInstanceChannel, NoProgramAndAProgramOnItsWayOutAreTold) {
    application();
    std::vector<std::future<Answer>> calls;
    calls.push_back(callLater(InstanceCommand::Show));
    const Answer none = calls.front().get();
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "Quillstorm ne tourne pas dans cette session");

    std::vector<Received> received;
    const std::unique_ptr<InstanceChannel> running = MakeInstanceChannel();
    ASSERT_TRUE(running->publish([&received](InstanceCommand command, const std::string& file) {
        received.push_back({command, file});
    }));
    running->withdraw();
    calls.clear();
    calls.push_back(callLater(InstanceCommand::Quit));
    serveUntil(calls, received, 0);
    const Answer ending = calls.front().get();
    EXPECT_FALSE(ending.ok);
    EXPECT_EQ(ending.message, kEndingMessage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace qs
