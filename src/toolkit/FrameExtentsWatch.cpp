/*
 * Turns the X server's notices of a changed _NET_FRAME_EXTENTS property into a Qt event posted to
 * the window concerned. The first call of type() registers the event number and, given an X11
 * connection and the atom, installs one filter for the whole application; later calls only return
 * the number. That first call has to come once the application object exists, because the setup
 * runs a single time.
 */
#include "toolkit/FrameExtentsWatch.h"

#include "toolkit/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace korvane::FrameExtentsWatch {

namespace {

class Filter : public QAbstractNativeEventFilter {
  public:
    Filter(QEvent::Type type, xcb_atom_t extents) : m_type(type), m_extents(extents) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event another client sent, so it is masked off: 0x9C and 0x1C both
        // count as a property notice (28).
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->atom != m_extents) return false;
        for (QWindow* window : QGuiApplication::allWindows()) {
            // Only native windows Qt has made: asking for the id would make one.
            if (window->handle() != nullptr && window->winId() == WId(property->window)) {
                // Posted: Qt reads the new frame when it handles this same event, after the
                // filter.
                QCoreApplication::postEvent(window, new QEvent(m_type));
                break;
            }
        }
        return false;
    }

  private:
    QEvent::Type m_type;
    xcb_atom_t m_extents;
};

} // namespace

QEvent::Type type() {
    static const QEvent::Type registered = [] {
        const auto type = QEvent::Type(QEvent::registerEventType());
        if (xcb_connection_t* link = X11Display::connection()) {
            const xcb_atom_t extents = X11Display::atom(link, "_NET_FRAME_EXTENTS", false);
            // Static because the application keeps only a pointer to the filter and does not own
            // it.
            static Filter filter(type, extents);
            if (extents != XCB_NONE && QCoreApplication::instance() != nullptr)
                QCoreApplication::instance()->installNativeEventFilter(&filter);
        }
        return type;
    }();
    return registered;
}

} // namespace korvane::FrameExtentsWatch
