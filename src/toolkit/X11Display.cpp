/*
 * Reaches the X server over the connection Qt already holds, and waits for each answer. Atoms are
 * looked up by name; window properties are read into a Property, which owns the reply, so its
 * values last only until it is destroyed or read into again.
 */
#include "toolkit/X11Display.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <utility>

namespace korvane::X11Display {

xcb_connection_t* connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* link, std::string_view name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        link, xcb_intern_atom(link, onlyIfExists ? 1 : 0, uint16_t(name.size()), name.data()),
        nullptr);
    // XCB_NONE means a failed request or, with `onlyIfExists`, an unknown name.
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return found;
}

Property::~Property() {
    std::free(reply);
}

const uint32_t* Property::values() const {
    if (reply == nullptr || reply->format != 32) return nullptr;
    return static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

int Property::count() const {
    if (reply == nullptr || reply->format != 32) return 0;
    return xcb_get_property_value_length(reply) / 4;
}

bool readWhole(xcb_connection_t* link, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               uint32_t expectedValues, Property& read) {
    // The most 32-bit values a property is read with.
    constexpr uint64_t kMaxPropertyValues = 65536;
    uint32_t asked = expectedValues;
    for (;;) {
        // On failure the last reply stays in `read`, so a caller can tell an absent property (type
        // XCB_NONE) from another kind.
        std::free(std::exchange(read.reply, nullptr));
        read.reply = xcb_get_property_reply(
            link, xcb_get_property(link, 0, window, property, type, 0, asked), nullptr);
        if (read.reply == nullptr || read.reply->format != 32 || read.reply->type != type)
            return false;
        if (read.reply->bytes_after == 0) return true;
        // With 9 values read and 12 bytes left, the next round asks for 12.
        const uint64_t whole = uint64_t(read.count()) + (read.reply->bytes_after + 3) / 4;
        // Each retry must ask for more than the last, so the loop ends.
        if (whole > kMaxPropertyValues || whole <= asked) return false;
        asked = uint32_t(whole);
    }
}

} // namespace korvane::X11Display
