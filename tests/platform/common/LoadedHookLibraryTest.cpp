#include "platform/common/LoadedHookLibrary.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qs {
namespace {

// What the loaded library saw and what it answers; one library a test, as in a process.
struct Library {
    int startAnswer = 1;
    int optionsAnswer = 1;
    std::string message;
    std::int32_t strokeCount = 0;
    std::vector<std::string> calls;
    QsHookOptions lastOptions{};
    // The loader holds the back-end's notice filter.
    bool listening = false;
};
Library g_library;

int32_t fakeInitHook(uint32_t window) {
    g_library.calls.push_back("InitHook " + std::to_string(window));
    return g_library.startAnswer;
}
void fakeStop(int32_t flag) {
    g_library.calls.push_back("DLL_STOP " + std::to_string(flag));
}
void fakeFetch(QsHookPoint* first, int32_t* count) {
    for (int32_t i = 0; i < std::min(g_library.strokeCount, QS_HOOK_MAX_POINTS); ++i) {
        first[i] = {i, -i};
    }
    *count = g_library.strokeCount;
}
void fakeEndHook() {
    g_library.calls.emplace_back("EndHook");
}
int32_t fakeSetOptions(const QsHookOptions* options) {
    g_library.lastOptions = *options;
    return g_library.optionsAnswer;
}
int32_t fakeLastError(char* buffer, int32_t size) {
    std::strncpy(buffer, g_library.message.c_str(), static_cast<std::size_t>(size));
    return static_cast<int32_t>(g_library.message.size());
}

class Sink final : public HookSink {
public:
    void hookKeyDown(int keyCode) override { heard.push_back("down " + std::to_string(keyCode)); }
    void hookKeyUp(int keyCode) override { heard.push_back("up " + std::to_string(keyCode)); }
    void hookFailed(const std::string& message) override { heard.push_back("failed " + message); }
    std::vector<std::string> heard;
};

// The back-end's notice filter, which says while it lives.
class Ear final : public QAbstractNativeEventFilter {
public:
    Ear() { g_library.listening = true; }
    ~Ear() override { g_library.listening = false; }
    Ear(const Ear&) = delete;
    Ear& operator=(const Ear&) = delete;
    bool nativeEventFilter(const QByteArray&, void*, qintptr*) override { return false; }
};

// A back-end whose file, functions and notice listening the test decides.
class Loader final : public LoadedHookLibrary {
public:
    Loader() {
        g_library = {};
        functions = {{"InitHook", reinterpret_cast<void*>(&fakeInitHook)},
                     {"DLL_STOP", reinterpret_cast<void*>(&fakeStop)},
                     {"ENVOIS_BUF_TMP", reinterpret_cast<void*>(&fakeFetch)},
                     {"EndHook", reinterpret_cast<void*>(&fakeEndHook)},
                     {"QsHookLastError", reinterpret_cast<void*>(&fakeLastError)},
                     {"QsHookSetOptions", reinterpret_cast<void*>(&fakeSetOptions)}};
    }
    using LoadedHookLibrary::queueNotice;

    std::map<std::string, void*> functions;
    std::string openRefusal;
    std::string listenRefusal;
    int opened = 0;

private:
    std::string pathText() const override { return "/lib/capture"; }
    bool openFile(std::string& why) override {
        ++opened;
        why = openRefusal;
        return openRefusal.empty();
    }
    void* findFunction(const char* name) override {
        const auto found = functions.find(name);
        return found != functions.end() ? found->second : nullptr;
    }
    bool canListen(std::string& error) override {
        error = listenRefusal;
        return listenRefusal.empty();
    }
    std::unique_ptr<QAbstractNativeEventFilter> listen(std::uint32_t, std::string&) override {
        return std::make_unique<Ear>();
    }
};

void runQueuedNotices() {
    QCoreApplication::sendPostedEvents();
}

TEST(LoadedHookLibrary, ALibraryThatCannotServeIsNamedInTheMessage) {
    struct Row {
        const char* name;
        std::string openRefusal;
        const char* missing;
        std::string startError;
        std::string optionsError;
    };
    const std::string notOurs =
        "La bibliothèque de capture /lib/capture n'est pas celle de Quillstorm (fonctions manquantes).";
    const std::vector<Row> rows = {
        {"file refused", "fichier absent", nullptr,
         "La bibliothèque de capture /lib/capture ne se charge pas : fichier absent.",
         "La bibliothèque de capture /lib/capture ne se charge pas : fichier absent."},
        {"no InitHook", "", "InitHook", notOurs, notOurs},
        {"no QsHookLastError", "", "QsHookLastError", notOurs, notOurs},
        {"older than the options", "", "QsHookSetOptions", "",
         "La bibliothèque de capture /lib/capture est trop ancienne pour les réglages de la capture : elle garde le "
         "bouton droit partout."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Loader loader;
        loader.openRefusal = row.openRefusal;
        if (row.missing != nullptr) {
            loader.functions.erase(row.missing);
        }
        Sink sink;
        EXPECT_EQ(loader.InitHook(sink, 7), row.startError.empty());
        EXPECT_EQ(loader.lastError(), row.startError);
        EXPECT_FALSE(loader.setOptions({}));
        EXPECT_EQ(loader.lastError(), row.optionsError);
        if (!row.startError.empty()) {
            // Nothing half-loaded is called, and a later call tries the file again.
            HookPoint points[kHookMaxPoints];
            std::int32_t count = -1;
            loader.ENVOIS_BUF_TMP(points, count);
            EXPECT_EQ(count, 0);
            EXPECT_FALSE(g_library.listening);
            EXPECT_EQ(loader.opened, 2);
        }
    }
}

TEST(LoadedHookLibrary, StartsOnceOnAValidWindowAndStopsCleanly) {
    Loader loader;
    Sink sink;
    for (const std::uint64_t bad : {std::uint64_t{0}, std::uint64_t{0x100000000}}) {
        EXPECT_FALSE(loader.InitHook(sink, bad));
        EXPECT_EQ(loader.lastError(), "La capture des gestes a reçu une fenêtre invalide.");
    }
    loader.listenRefusal = "pas de bureau";
    EXPECT_FALSE(loader.InitHook(sink, 7));
    EXPECT_EQ(loader.lastError(), "pas de bureau");
    loader.listenRefusal.clear();

    // A refusal of the library: its own words, nothing left listening, its notices ignored.
    g_library.startAnswer = 0;
    g_library.message = "bouton pris";
    EXPECT_FALSE(loader.InitHook(sink, 7));
    EXPECT_EQ(loader.lastError(), "bouton pris");
    EXPECT_FALSE(g_library.listening);
    loader.queueNotice(QS_HOOK_KEY_DOWN, 67);
    runQueuedNotices();
    loader.DLL_STOP(1);
    EXPECT_TRUE(sink.heard.empty());

    g_library.startAnswer = 1;
    ASSERT_TRUE(loader.InitHook(sink, 0xffffffffU));
    EXPECT_EQ(loader.lastError(), "");
    EXPECT_TRUE(g_library.listening);
    EXPECT_FALSE(loader.InitHook(sink, 7));
    EXPECT_EQ(loader.lastError(), "La capture des gestes est déjà démarrée.");
    loader.DLL_STOP(1);
    loader.EndHook();
    loader.EndHook();
    EXPECT_FALSE(g_library.listening);
    loader.DLL_STOP(0);
    loader.queueNotice(QS_HOOK_KEY_DOWN, 67);
    runQueuedNotices();
    EXPECT_TRUE(sink.heard.empty());
    // A new start after the end.
    EXPECT_TRUE(loader.InitHook(sink, 9));
    EXPECT_EQ(g_library.calls,
              (std::vector<std::string>{"InitHook 7", "InitHook 4294967295", "DLL_STOP 1", "EndHook", "InitHook 9"}));
}

// Notices reach the sink from the event loop, never from inside the filter that heard them.
TEST(LoadedHookLibrary, NoticesReachTheSinkLaterAndAFailureCarriesTheLibrarysWords) {
    Loader loader;
    Sink sink;
    ASSERT_TRUE(loader.InitHook(sink, 7));
    loader.queueNotice(QS_HOOK_KEY_DOWN, 17);
    loader.queueNotice(QS_HOOK_KEY_UP, 17);
    loader.queueNotice(99, 1);
    g_library.message = "connexion perdue";
    loader.queueNotice(QS_HOOK_FAILED, 0);
    EXPECT_TRUE(sink.heard.empty());
    runQueuedNotices();
    EXPECT_EQ(sink.heard, (std::vector<std::string>{"down 17", "up 17", "failed connexion perdue"}));
    EXPECT_EQ(loader.lastError(), "connexion perdue");
}

// A notice still queued when the capture ends, or when the loader goes, reaches nobody; going
// ends the capture.
TEST(LoadedHookLibrary, QueuedNoticesGoWithTheCapture) {
    Sink sink;
    {
        Loader loader;
        ASSERT_TRUE(loader.InitHook(sink, 7));
        loader.queueNotice(QS_HOOK_KEY_DOWN, 17);
        loader.EndHook();
        runQueuedNotices();
        ASSERT_TRUE(loader.InitHook(sink, 7));
        loader.queueNotice(QS_HOOK_KEY_DOWN, 16);
    }
    EXPECT_EQ(g_library.calls, (std::vector<std::string>{"InitHook 7", "EndHook", "InitHook 7", "EndHook"}));
    EXPECT_FALSE(g_library.listening);
    runQueuedNotices();
    EXPECT_TRUE(sink.heard.empty());
}

TEST(LoadedHookLibrary, AStrokeIsCopiedWithinItsBounds) {
    Loader loader;
    Sink sink;
    ASSERT_TRUE(loader.InitHook(sink, 7));
    HookPoint points[kHookMaxPoints];
    for (const auto& [told, kept] :
         {std::pair{3, 3}, std::pair{-4, 0}, std::pair{kHookMaxPoints + 40, kHookMaxPoints}}) {
        g_library.strokeCount = told;
        std::int32_t count = -1;
        loader.ENVOIS_BUF_TMP(points, count);
        EXPECT_EQ(count, kept);
    }
    EXPECT_EQ(points[kHookMaxPoints - 1].x, kHookMaxPoints - 1);
    EXPECT_EQ(points[2].y, -2);
    std::int32_t count = -1;
    loader.ENVOIS_BUF_TMP(nullptr, count);
    EXPECT_EQ(count, 0);
}

TEST(LoadedHookLibrary, OptionsLoadTheLibraryAndARefusalKeepsItsWords) {
    Loader loader;
    HookOptions options;
    options.button = 8;
    // Before any InitHook: the library is loaded for them.
    EXPECT_TRUE(loader.setOptions(options));
    EXPECT_EQ(g_library.lastOptions.button, 8);
    g_library.optionsAnswer = 0;
    g_library.message = "bouton 8 pris";
    EXPECT_FALSE(loader.setOptions(options));
    EXPECT_EQ(loader.lastError(), "bouton 8 pris");
    EXPECT_EQ(loader.opened, 1);
}

} // namespace
} // namespace qs

// Queued notices need an application to carry them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
