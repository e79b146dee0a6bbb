// The pure parts of the sway back-end: which session this is, which window lies under a point of
// sway's tree, which presses belong to their window, which of the user's bindings the capture's
// replace and how they are given back, and what wtype is asked to type.
#include "hook/sway/SwayBindings.h"
#include "hook/sway/SwayTree.h"
#include "platform/sway/SwayKeySender.h"
#include "platform/wayland/Session.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

using wayland::SessionKind;

TEST(Session, TheBackEndFollowsTheSession) {
    const struct {
        const char* type;
        const char* display;
        const char* sway;
        const char* desktop;
        SessionKind kind;
    } cases[] = {
        {"x11", "", "", "", SessionKind::X11},
        {"", "", "", "", SessionKind::X11},
        {"tty", "", "", "", SessionKind::X11},
        // sway's socket leaked into an X11 session's environment does not make it sway.
        {"x11", "", "/run/user/1000/sway-ipc.sock", "", SessionKind::X11},
        {"wayland", "wayland-1", "/run/user/1000/sway-ipc.sock", "sway", SessionKind::Sway},
        // A login manager that calls the Wayland session nothing: WAYLAND_DISPLAY tells.
        {"", "wayland-1", "/run/user/1000/sway-ipc.sock", "", SessionKind::Sway},
        {"wayland", "wayland-0", "", "KDE", SessionKind::Kwin},
        // GNOME on X11 is an X11 desktop; on Wayland, GNOME named anywhere in the list.
        {"x11", "", "", "GNOME", SessionKind::X11},
        {"wayland", "wayland-0", "", "GNOME", SessionKind::Gnome},
        {"", "wayland-0", "", "ubuntu:GNOME", SessionKind::Gnome},
        {"wayland", "", "", "GNOME-Classic:GNOME", SessionKind::Gnome},
        {"wayland", "", "", "GNOME-Flashback", SessionKind::OtherWayland},
        {"wayland", "", "", "", SessionKind::OtherWayland},
        {"wayland", "wayland-0", "", "KDEx", SessionKind::OtherWayland},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wayland::DetectSession({c.type, c.display, c.sway, c.desktop}), c.kind)
            << c.type << " / " << c.display << " / " << c.sway << " / " << c.desktop;
    }
}

// One 1280x800 output showing workspace 1: A tiled on the left, a tabbed pair (B shown, C behind)
// on the right, D floating over A; workspace 2 (not shown) holds E, the scratchpad F.
std::string tree(bool bFullscreen) {
    const std::string fullscreen = bFullscreen ? "1" : "0";
    return R"({"id":1,"type":"root","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[
      {"id":2,"type":"output","name":"__i3","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[
        {"id":3,"type":"workspace","name":"__i3_scratch","nodes":[],"floating_nodes":[
          {"id":20,"type":"floating_con","pid":9,"app_id":"f","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[]}]}]},
      {"id":4,"type":"output","name":"HEADLESS-1","current_workspace":"1",
       "rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[
        {"id":5,"type":"workspace","name":"1","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[
          {"id":10,"type":"con","pid":3,"app_id":"a","focused":true,"rect":{"x":0,"y":0,"width":640,"height":800},"nodes":[]},
          {"id":6,"type":"con","layout":"tabbed","focus":[12,11],"rect":{"x":640,"y":0,"width":640,"height":800},"nodes":[
            {"id":11,"type":"con","pid":4,"app_id":"c","rect":{"x":640,"y":24,"width":640,"height":776},"nodes":[]},
            {"id":12,"type":"con","pid":5,"app_id":null,"fullscreen_mode":)" +
           fullscreen + R"(,"window_properties":{"class":"XTerm","instance":"xterm"},
             "rect":{"x":640,"y":24,"width":640,"height":776},"nodes":[]}]}],
         "floating_nodes":[
          {"id":13,"type":"floating_con","pid":6,"app_id":"d","rect":{"x":100,"y":100,"width":200,"height":200},"nodes":[]}]},
        {"id":7,"type":"workspace","name":"2","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[
          {"id":14,"type":"con","pid":7,"app_id":"e","rect":{"x":0,"y":0,"width":1280,"height":800},"nodes":[]}]}]}]})";
}

TEST(SwayTree, TheWindowOnTopAtAPoint) {
    const QJsonObject plain = hook::sway::ParseTree(tree(false));
    ASSERT_FALSE(plain.isEmpty());
    const struct {
        int x;
        int y;
        std::int64_t id; // 0: none
    } cases[] = {
        {50, 50, 10},   // tiled
        {150, 150, 13}, // the floating window over it
        {900, 400, 12}, // the tab on show, not the one listed first
        {900, 5, 12},   // its tab bar, outside the child's own rectangle
        {1300, 10, 0},  // off every output (the scratchpad's pseudo-output does not count)
        {-1, 10, 0},
    };
    for (const auto& c : cases) {
        const auto w = hook::sway::WindowAt(plain, c.x, c.y);
        EXPECT_EQ(w ? w->id : 0, c.id) << c.x << "," << c.y;
    }
    // A fullscreen view covers its whole output, floating windows included.
    const QJsonObject full = hook::sway::ParseTree(tree(true));
    EXPECT_EQ(hook::sway::WindowAt(full, 150, 150)->id, 12);
    EXPECT_TRUE(hook::sway::FullscreenOnFocusedOutput(full));
    EXPECT_FALSE(hook::sway::FullscreenOnFocusedOutput(plain));

    EXPECT_EQ(hook::sway::FocusedWorkspace(plain), "1");
    EXPECT_EQ(hook::sway::FocusedOutputRect(plain), (hook::sway::SwayRect{0, 0, 1280, 800}));
    EXPECT_EQ(hook::sway::WindowById(plain, 20)->workspace, "__i3_scratch");
    std::vector<std::int64_t> ids;
    for (const auto& w : hook::sway::WindowsOnWorkspace(plain, "1")) {
        ids.push_back(w.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{10, 11, 12, 13}));
    EXPECT_TRUE(hook::sway::ParseTree("not json").isEmpty());
}

TEST(SwayTree, WhichPressesStayTheWindows) {
    hook::sway::SwayWindow wayland;
    wayland.appId = "org.gnome.Nautilus";
    hook::sway::SwayWindow x11;
    x11.x11Class = "XTerm";
    x11.x11Instance = "xterm";
    hook::sway::SwayWindow full = wayland;
    full.fullscreen = true;
    const std::vector<std::string> excluded{"org.gnome.Nautilus", "xterm"};
    EXPECT_TRUE(hook::sway::KeepsButton(wayland, excluded, false));
    EXPECT_TRUE(hook::sway::KeepsButton(x11, excluded, false));
    EXPECT_TRUE(hook::sway::KeepsButton(x11, {"XTerm"}, false));
    EXPECT_FALSE(hook::sway::KeepsButton(x11, {"Xterm"}, false)) << "names are exact";
    EXPECT_FALSE(hook::sway::KeepsButton(hook::sway::SwayWindow{}, {""}, false)) << "an empty name excludes nothing";
    EXPECT_FALSE(hook::sway::KeepsButton(full, {}, false));
    EXPECT_TRUE(hook::sway::KeepsButton(full, {}, true));
}

TEST(SwayBindings, TheUserBindingsTheCaptureReplaces) {
    const struct {
        const char* config;
        const char* press;
        const char* release;
    } cases[] = {
        {"bindsym --whole-window button3 exec menu\nbindsym --release --whole-window button3 nop up\n", "exec menu",
         "nop up"},
        {"  BindSym --whole-window button3 exec menu\n", "", ""},
        {"bindsym --whole-window Button3 exec a\n# bindsym --whole-window button3 exec b\n", "exec a", ""},
        // The later one wins, as sway takes it.
        {"bindsym --whole-window button3 exec a\nbindsym --whole-window --no-warn button3 exec b\n", "exec b", ""},
        // Other buttons, modifiers, places and devices are other bindings, which the capture leaves.
        {"bindsym --whole-window button2 exec a\nbindsym --whole-window button33 exec a\n", "", ""},
        {"bindsym --whole-window $mod+button3 exec a\nbindsym button3 exec a\n", "", ""},
        {"bindsym --whole-window --exclude-titlebar button3 exec a\n", "", ""},
        {"bindsym --whole-window --locked button3 exec a\nbindsym --whole-window --input-device=1:2:m button3 x\n", "",
         ""},
        {"bindsym --whole-window --border --input-device=* button3 exec a\n", "exec a", ""},
        // A mode's bindings are not the default mode's; a block's lines carry its words.
        {"mode \"resize\" {\n  bindsym --whole-window button3 mode default\n}\n", "", ""},
        {"bindsym --whole-window {\n  button3 exec a\n  --release button3 exec b\n}\n", "exec a", "exec b"},
        {"bindsym --whole-window \\\n    button3 exec a; \\\n  kill\r\n", "exec a;   kill", ""},
        {"bindsym --whole-window button3\n", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const hook::sway::UserBindings found = hook::sway::UserButtonBindings(c.config, "button3");
        EXPECT_EQ(found.press, c.press) << c.config;
        EXPECT_EQ(found.release, c.release) << c.config;
    }
}

TEST(SwayBindings, GivenBackWhole) {
    using hook::sway::RestoreCommand;
    EXPECT_EQ(RestoreCommand("button3", false, "exec menu"), "bindsym --no-warn --whole-window button3 exec menu");
    EXPECT_EQ(RestoreCommand("button3", true, "nop up"), "bindsym --no-warn --whole-window --release button3 nop up");
    // sway would cut the line at ';' or ',' and run the rest at once, outside the binding.
    EXPECT_EQ(RestoreCommand("button3", false, "exec a; kill"),
              "bindsym --no-warn --whole-window button3 \"exec a; kill\"");
    EXPECT_EQ(RestoreCommand("button3", false, "exec notify-send \"a, b\""),
              "bindsym --no-warn --whole-window button3 'exec notify-send \"a, b\"'");
    EXPECT_EQ(RestoreCommand("button3", false, "exec x \"a\", y 'b'"), "");
    EXPECT_EQ(RestoreCommand("button3", false, ""), "");
}

TEST(SwayBindings, TheLockFileTellsWhatAKilledCaptureBound) {
    using hook::sway::BoundButtonOf;
    EXPECT_EQ(BoundButtonOf(hook::sway::BoundMarker("button3")), "button3");
    EXPECT_EQ(BoundButtonOf(hook::sway::BoundMarker("button9")), "button9");
    for (const char* other :
         {"", "\n", "bound button", "bound button3; exec x\n", "bound buttonx\n", "bound button123\n"}) {
        EXPECT_EQ(BoundButtonOf(other), "") << other;
    }
}

TEST(SwayKeySender, WhatWtypeIsAskedToType) {
    using K = KeyStroke::Kind;
    const auto chars = [](const std::u32string& text) {
        std::vector<KeyStroke> out;
        for (const char32_t c : text) {
            out.push_back({K::Character, 0, c});
        }
        return out;
    };
    const auto args = [](const std::vector<KeyStroke>& s) {
        return sway::SwayKeySender::WtypeArguments(s).join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(args(chars(U"Crème ½ €")), "-s 100 Crème ½ €");
    // wtype would read a leading minus as an option, and everything after "--" as text.
    EXPECT_EQ(args(chars(U"--x")), "-s 100 -k minus -k minus x");
    EXPECT_EQ(args(chars(U"a\nb")), "-s 100 a -P Return -p Return b");
    // A chord: the modifier held through wtype's own modifier state.
    EXPECT_EQ(args({{K::KeyDown, 0x11}, {K::KeyDown, 0x43}, {K::KeyUp, 0x43}, {K::KeyUp, 0x11}}),
              "-s 100 -M ctrl -P c -p c -m ctrl");
    EXPECT_EQ(args({{K::KeyDown, 0xA6}, {K::KeyUp, 0xA6}}), "-s 100 -P XF86Back -p XF86Back");
}

} // namespace
} // namespace qs
