#include "toolkit/GatheredSends.h"

#include <QBackingStore>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace korvane {

namespace {

struct Pending {
    QPointer<QWidget> window;
    QRegion area;
};

// Gatherings nest: the sends are made when the outermost ends. The user-interface thread alone
// draws, so one record serves the program.
int g_depth = 0;
std::vector<Pending>& pending() {
    static std::vector<Pending> sends;
    return sends;
}

void sendNow(QWidget& window, const QRegion& area) {
    QBackingStore* store = window.backingStore();
    QWindow* handle = window.windowHandle();
    if (store != nullptr && handle != nullptr && handle->isExposed()) store->flush(area, handle);
}

} // namespace

GatheredSends::GatheredSends() {
    ++g_depth;
}

GatheredSends::~GatheredSends() {
    if (--g_depth > 0) return;
    // A send may run no code of the program, but the list is taken first all the same.
    std::vector<Pending> sends;
    sends.swap(pending());
    for (Pending& send : sends)
        if (send.window) sendNow(*send.window, send.area);
}

void GatheredSends::send(QWidget& window, const QRegion& area) {
    if (g_depth == 0) {
        sendNow(window, area);
        return;
    }
    for (Pending& send : pending()) {
        if (send.window == &window) {
            send.area += area;
            return;
        }
    }
    pending().push_back({&window, area});
}

} // namespace korvane
