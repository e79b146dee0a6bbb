#include "EventText.h"

#include "hook/evdev/EvdevCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <map>

namespace qs::hook::evdev {
namespace {

using test::describe;
using test::parseEvents;

DeviceTraits mouse(const char* name = "USB mouse") {
    return {name, {BUS_USB, 0x046d, 0xc077, 0x111}, true, true, false};
}
DeviceTraits keyboard() {
    return {"AT keyboard", {BUS_I8042, 1, 1, 0xab41}, false, false, true};
}

// Device nodes with recorded streams behind them. Every grab, let-go and close is written down.
class FakeDeviceIo final : public DeviceIo {
public:
    struct Node {
        DeviceTraits traits;
        int openError = 0;
        int grabError = 0;
        // Each read hands over one chunk; an empty chunk reads as this error.
        std::deque<std::vector<input_event>> chunks;
        int readError = 0;
        // What sysfs tells of the node without opening it.
        bool described = true;
    };

    std::map<std::string, Node> nodes;
    int mouseError = 0;
    int writeError = 0;
    std::string log;
    std::string mouseGot;

    void add(const std::string& path, DeviceTraits traits, int openError = 0, int grabError = 0) {
        Node& node = nodes[path];
        node.traits = std::move(traits);
        node.openError = openError;
        node.grabError = grabError;
    }
    // Queues a recorded stream on a node, a chunk per call.
    void queue(const std::string& path, const std::string& stream) {
        std::vector<input_event> chunk;
        for (const auto& entry : parseEvents(stream)) {
            chunk.push_back(entry.second);
        }
        nodes[path].chunks.push_back(chunk);
    }
    int fdOf(const std::string& path) const { return m_open.contains(path) ? m_open.at(path) : -1; }

    std::vector<std::string> eventNodes() override {
        std::vector<std::string> out;
        for (const auto& entry : nodes) {
            out.push_back(entry.first);
        }
        return out;
    }
    int open(const std::string& path, int& err) override {
        if (nodes.at(path).openError != 0) {
            err = nodes.at(path).openError;
            return -1;
        }
        const int fd = m_next++;
        m_open[path] = fd;
        m_paths[fd] = path;
        return fd;
    }
    bool traits(int fd, DeviceTraits& traits) override {
        traits = nodes.at(m_paths.at(fd)).traits;
        return true;
    }
    bool traitsOf(const std::string& path, DeviceTraits& traits) override {
        traits = nodes.at(path).traits;
        return nodes.at(path).described;
    }
    bool grab(int fd, bool take, int& err) override {
        const Node& node = nodes.at(m_paths.at(fd));
        if (take && node.grabError != 0) {
            err = node.grabError;
            return false;
        }
        log += (take ? "grab " : "letgo ") + m_paths.at(fd) + "|";
        return true;
    }
    long read(int fd, input_event* events, std::size_t max, int& err) override {
        Node& node = nodes.at(m_paths.at(fd));
        if (node.chunks.empty()) {
            err = EAGAIN;
            return 0;
        }
        std::vector<input_event> chunk = node.chunks.front();
        node.chunks.pop_front();
        if (chunk.empty()) {
            err = node.readError;
            return -1;
        }
        EXPECT_LE(chunk.size(), max);
        std::copy(chunk.begin(), chunk.end(), events);
        return static_cast<long>(chunk.size());
    }
    void close(int fd) override {
        log += "close " + m_paths.at(fd) + "|";
        m_open.erase(m_paths.at(fd));
        m_paths.erase(fd);
    }
    bool createMouse(int& err) override {
        err = mouseError;
        log += mouseError == 0 ? "mouse|" : "";
        return mouseError == 0;
    }
    bool writeMouse(const std::vector<input_event>& frame, int& err) override {
        if (writeError != 0) {
            err = writeError;
            return false;
        }
        mouseGot += (mouseGot.empty() ? "" : " ") + describe(frame);
        return true;
    }
    void destroyMouse() override { log += "nomouse|"; }

    bool anyOpen() const { return !m_open.empty(); }

private:
    int m_next = 10;
    std::map<std::string, int> m_open;
    std::map<int, std::string> m_paths;
};

struct CaptureFixture : ::testing::Test {
    FakeDeviceIo io;
    std::vector<std::size_t> strokeSizes;
    std::vector<std::string> failures;
    EvdevCapture capture{io,
                         {[this](const std::vector<StrokePoint>& p) { strokeSizes.push_back(p.size()); },
                          [this](const std::string& m) { failures.push_back(m); }}};

    void readAll(const std::string& path) { capture.readable(io.fdOf(path)); }
};

TEST(PointingDevices, OnlyMiceThatAreNotKeyboardsNorTheCapturesOwn) {
    const struct {
        const char* name;
        DeviceTraits traits;
        bool taken;
    } rows[] = {
        {"mouse", mouse(), true},
        {"keyboard", keyboard(), false},
        {"mouseWithKeys", {"Combo receiver", {}, true, true, true}, false},
        {"touchpadAbsolute", {"Touchpad", {}, false, true, false}, false},
        {"wheelOnlyKnob", {"Knob", {}, true, false, false}, false},
        {"ownVirtualMouse",
         {kVirtualMouseName, {BUS_VIRTUAL, kVirtualMouseVendor, kVirtualMouseProduct, 0}, true, true, false},
         false},
        {"sameNameOtherMaker", {kVirtualMouseName, {BUS_USB, 1, 2, 0}, true, true, false}, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(isPointingDevice(row.traits), row.taken) << row.name;
    }
}

TEST_F(CaptureFixture, TakesTheMiceLeavesTheRestAndADeviceAnotherProgramHolds) {
    io.add("/dev/input/event0", keyboard());
    io.add("/dev/input/event1", mouse());
    io.add("/dev/input/event2", mouse("Held by another tool"), 0, EBUSY);
    io.add("/dev/input/event3", keyboard(), EACCES);
    std::string error;
    ASSERT_TRUE(capture.start(error)) << error;
    EXPECT_EQ(io.log, "mouse|close /dev/input/event0|grab /dev/input/event1|close /dev/input/event2|");
    EXPECT_EQ(capture.fds(), std::vector<int>{io.fdOf("/dev/input/event1")});
}

TEST_F(CaptureFixture, RelaysEachMouseThroughTheOneVirtualMouse) {
    io.add("/dev/input/event4", mouse());
    io.add("/dev/input/event5", mouse("Second mouse"));
    std::string error;
    ASSERT_TRUE(capture.start(error));
    // A read may end in the middle of a frame: the rest comes with the next one.
    io.queue("/dev/input/event4", "scan R1 | x30 | y30");
    io.queue("/dev/input/event4", "|");
    io.queue("/dev/input/event5", "L1 | L0 |");
    readAll("/dev/input/event4");
    readAll("/dev/input/event5");
    io.queue("/dev/input/event4", "scan R0 | R1 | R0 |");
    readAll("/dev/input/event4");
    EXPECT_EQ(io.mouseGot, "x30 | y30 | L1 | L0 | R1 | R0 |");
    EXPECT_EQ(strokeSizes, std::vector<std::size_t>{3});
}

TEST_F(CaptureFixture, AMouseThatFailsIsLetGoAndTheOthersCarryOn) {
    io.add("/dev/input/event4", mouse());
    io.add("/dev/input/event5", mouse("Second mouse"));
    std::string error;
    ASSERT_TRUE(capture.start(error));
    io.queue("/dev/input/event4", "R1 | x30 |");
    io.nodes["/dev/input/event4"].chunks.emplace_back();
    io.nodes["/dev/input/event4"].readError = ENODEV;
    readAll("/dev/input/event4");
    io.queue("/dev/input/event5", "R1 | R0 |");
    readAll("/dev/input/event5");
    EXPECT_EQ(io.log, "mouse|grab /dev/input/event4|grab /dev/input/event5|letgo /dev/input/event4|close "
                      "/dev/input/event4|");
    // The unplugged mouse's held button is never replayed; the other's click is.
    EXPECT_EQ(io.mouseGot, "x30 | R1 | R0 |");
    EXPECT_TRUE(failures.empty());
}

TEST_F(CaptureFixture, AVirtualMouseThatFailsLetsGoOfEveryDevice) {
    io.add("/dev/input/event4", mouse());
    io.add("/dev/input/event5", mouse("Second mouse"));
    std::string error;
    ASSERT_TRUE(capture.start(error));
    io.writeError = ENODEV;
    io.queue("/dev/input/event4", "x1 | x2 | x3 |");
    readAll("/dev/input/event4");
    EXPECT_FALSE(io.anyOpen());
    EXPECT_FALSE(capture.running());
    EXPECT_EQ(io.log, "mouse|grab /dev/input/event4|grab /dev/input/event5|letgo /dev/input/event4|close "
                      "/dev/input/event4|letgo /dev/input/event5|close /dev/input/event5|nomouse|");
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find("la souris est rendue au bureau"), std::string::npos) << failures[0];
}

TEST_F(CaptureFixture, SuspendLetsGoOfEveryMouseAndResumeTakesThemAgain) {
    io.add("/dev/input/event4", mouse());
    std::string error;
    ASSERT_TRUE(capture.start(error));
    capture.setSuspended(true);
    // Plugged in while suspended: opened, not taken until the capture resumes.
    io.add("/dev/input/event6", mouse("Later mouse"));
    capture.rescan();
    capture.setSuspended(false);
    EXPECT_EQ(io.log, "mouse|grab /dev/input/event4|letgo /dev/input/event4|grab /dev/input/event4|grab "
                      "/dev/input/event6|");
    EXPECT_EQ(capture.fds().size(), 2U);
}

TEST_F(CaptureFixture, StopLetsGoOfEverything) {
    io.add("/dev/input/event4", mouse());
    std::string error;
    ASSERT_TRUE(capture.start(error));
    capture.stop();
    capture.stop();
    EXPECT_EQ(io.log, "mouse|grab /dev/input/event4|letgo /dev/input/event4|close /dev/input/event4|nomouse|");
}

// Missing access is said once, naming what is missing, and leaves nothing open. Refused
// keyboards are no missing access: the rule gives only the mice.
TEST(CaptureAccess, TellsWhatIsMissing) {
    struct NodeRow {
        DeviceTraits traits;
        int openError;
        bool described;
    };
    const NodeRow refusedKeyboard{keyboard(), EACCES, true};
    const NodeRow refusedMouse{mouse(), EACCES, true};
    const struct {
        const char* name;
        int mouseError;
        std::vector<NodeRow> nodes;
        const char* says; // "" when the capture starts
    } rows[] = {
        {"noUinputModule", ENOENT, {{keyboard(), 0, true}}, "le module uinput du noyau n'est pas chargé"},
        {"uinputRefused", EACCES, {}, "/dev/uinput (accès refusé). Le paquet de Quillstorm installe une règle udev"},
        {"mouseRefused",
         0,
         {refusedKeyboard, refusedMouse},
         "ne peut pas lire les souris de /dev/input (accès refusé)"},
        {"refusedNodeUntold", 0, {{mouse(), EACCES, false}}, "ne peut pas lire les souris de /dev/input"},
        {"noMouseEveryNodeRefused", 0, {refusedKeyboard, refusedKeyboard}, ""},
        {"noMouseYet", 0, {{keyboard(), 0, true}}, ""},
        {"oneMouseTakenOneRefused", 0, {refusedMouse, {mouse("Second"), 0, true}}, ""},
    };
    for (const auto& row : rows) {
        FakeDeviceIo io;
        io.mouseError = row.mouseError;
        for (std::size_t i = 0; i < row.nodes.size(); ++i) {
            const std::string path = "/dev/input/event" + std::to_string(i);
            io.add(path, row.nodes[i].traits, row.nodes[i].openError);
            io.nodes[path].described = row.nodes[i].described;
        }
        EvdevCapture capture(io, {[](const std::vector<StrokePoint>&) {}, [](const std::string&) {}});
        std::string error;
        EXPECT_EQ(capture.start(error), std::string(row.says).empty()) << row.name << ": " << error;
        EXPECT_NE(error.find(row.says), std::string::npos) << row.name << ": " << error;
        if (!capture.running()) {
            EXPECT_FALSE(io.anyOpen()) << row.name;
            EXPECT_TRUE(io.log.empty() || io.log.ends_with("nomouse|")) << row.name << ": " << io.log;
        }
    }
}

} // namespace
} // namespace qs::hook::evdev
