// A hidden window is marked to be mapped in the normal state: its initial-state hint becomes
// normal and the hidden state leaves its list of states, and nothing else of either property
// changes, also where another client made them longer than usual.

#include "toolkit/WithdrawnWindowHints.h"

#include "support/ui/WindowManagerRun.h"
#include "support/ui/XcbAtom.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// These are the input and state bits of the WM_HINTS flags word. The initial state counts only
// while the state bit is set.
constexpr uint32_t kInputAndStateHints = 1 | 2;
constexpr uint32_t kNormal = 1;
constexpr uint32_t kIconic = 3;

// Null when the application does not run on X11. The test asserts on it before any write or read,
// since neither helper checks.
xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Calling winId() creates the native window without showing it, so the property can be set while
// the widget is still hidden. Format 32 makes the length a count of values, not bytes.
void write(QWidget& window, xcb_atom_t property, xcb_atom_t type,
           const std::vector<uint32_t>& values) {
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property,
                        type, 32, uint32_t(values.size()), values.data());
}

// Waits for the server's reply, which also covers writes queued earlier on this connection. An
// absent property has format 0 and gives an empty list.
std::vector<uint32_t> read(QWidget& window, xcb_atom_t property) {
    xcb_connection_t* link = connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link,
        xcb_get_property(link, 0, xcb_window_t(window.winId()), property, XCB_ATOM_ANY, 0, 100000),
        nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so 400 bytes become 100 values.
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

// This case and the one below skip on opposite conditions, so a run started under the window
// manager does not start another.
TEST(WithdrawnWindowHintsUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("WithdrawnWindowHintsWithManager.*");
}

TEST(WithdrawnWindowHintsWithManager, OnlyTheIconicHintAndTheHiddenStateChange) {
    if (!underWindowManager()) GTEST_SKIP() << "needs a display";
    xcb_connection_t* link = connection();
    ASSERT_NE(link, nullptr);
    const xcb_atom_t states = xcbAtom(link, "_NET_WM_STATE");
    const xcb_atom_t hidden = xcbAtom(link, "_NET_WM_STATE_HIDDEN");

    // With 100 other states the hidden one sits at index 100 or 0, so both ends of a long list are
    // covered. With none, it is the only entry and the expected list is empty.
    const struct {
        const char* name;
        int otherStates;
        bool hiddenFirst;
        int hintValues;
    } cases[] = {
        {"usual lengths", 2, false, 9},
        {"many states, hidden last", 100, false, 9},
        {"many states, hidden first", 100, true, 9},
        {"longer hints", 0, false, 12},
    };
    for (const auto& next : cases) {
        SCOPED_TRACE(next.name);
        QWidget window;
        std::vector<uint32_t> others;
        for (int i = 0; i < next.otherStates; ++i)
            others.push_back(xcbAtom(link, "KORVANE_TEST_STATE_" + QByteArray::number(i)));
        std::vector<uint32_t> listed = others;
        listed.insert(next.hiddenFirst ? listed.begin() : listed.end(), hidden);
        write(window, states, XCB_ATOM_ATOM, listed);
        // Values past the third stay zero, and the 12-value case shows that the extra ones are
        // kept rather than cut off.
        std::vector<uint32_t> hints(size_t(next.hintValues), 0);
        hints[0] = kInputAndStateHints;
        hints[1] = 1;
        hints[2] = kIconic;
        write(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints);

        WithdrawnWindowHints::mapNormally(window);

        // Comparing whole vectors also checks that the remaining states keep their order.
        EXPECT_EQ(read(window, states), others) << "the hidden state goes, the others stay";
        std::vector<uint32_t> normal = hints;
        normal[2] = kNormal;
        EXPECT_EQ(read(window, XCB_ATOM_WM_HINTS), normal) << "only the initial state changes";
    }
}
