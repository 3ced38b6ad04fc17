#include "windows/WindowCapture.h"

#include "controls/media/TransitionPresets.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace korvane {

namespace {

// Widgets whose pixels reach the screen apart from their window's image: Qt composes them
// over it when the window is flushed (a web view draws through one of these).
bool composedApart(const QWidget& widget) {
    return widget.inherits("QQuickWidget") || widget.inherits("QOpenGLWidget");
}

bool hasContentComposedApart(const QWidget& window) {
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (widget->isVisible() && !widget->isWindow() && composedApart(*widget)) return true;
    }
    return false;
}

// Copies an image into another of its size in premultiplied ARGB; RGB32 pixels are made opaque,
// as its format promises but a window system need not have written.
void copyOpaque(const QImage& from, QImage& into) {
    const bool opaque = from.format() == QImage::Format_RGB32;
    const auto rowBytes = size_t(from.width()) * 4;
    for (int y = 0; y < from.height(); ++y) {
        const auto* source = reinterpret_cast<const quint32*>(from.constScanLine(y));
        auto* target = reinterpret_cast<quint32*>(into.scanLine(y));
        if (!opaque) {
            std::memcpy(target, source, rowBytes);
            continue;
        }
        for (int x = 0; x < from.width(); ++x)
            target[x] = source[x] | 0xFF000000U;
    }
}

} // namespace

QImage WindowCapture::lastFrame(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->handle() == nullptr) return {};
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr) return {};
    if (device->devType() == QInternal::Image) return *static_cast<QImage*>(device);
    if (device->devType() == QInternal::Pixmap) return static_cast<QPixmap*>(device)->toImage();
    return {};
}

QImage WindowCapture::captureWindowArea(const QWidget* window, int left, int top, int width,
                                        int height) {
    if (!window || width <= 0 || height <= 0) return {};
    return const_cast<QWidget*>(window)
        ->grab(QRect(left, top, width, height))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage WindowCapture::captureFormClient(const QWidget* window) {
    if (!window) return {};
    return captureWindowArea(window, 0, 0, window->width(), window->height());
}

QImage WindowCapture::captureShownClient(QWidget* window) {
    QImage none;
    return captureShownClient(window, none);
}

QImage WindowCapture::captureShownClient(QWidget* window, QImage& reuse, bool* asShown) {
    if (asShown != nullptr) *asShown = false;
    if (!window) return {};
    const QWindow* platformWindow = window->windowHandle();
    if (!window->isWindow() || !window->isVisible() || platformWindow == nullptr ||
        !platformWindow->isExposed() || window->devicePixelRatio() != 1.0 ||
        hasContentComposedApart(*window))
        return captureFormClient(window);
    // The drawing the window still owes (objects changed since its last frame) is done first,
    // so the image is the window as it stands.
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    const QImage shown = lastFrame(*window);
    if (shown.isNull() || shown.size() != window->size() || shown.devicePixelRatio() != 1.0 ||
        (shown.format() != QImage::Format_RGB32 &&
         shown.format() != QImage::Format_ARGB32_Premultiplied))
        return captureFormClient(window);
    if (asShown != nullptr) *asShown = true;
    // A copy of its own: the backing store is drawn over by the next frame, and its pixels may
    // lie in memory shared with the display, which a shared image would split from.
    if (!reuse.isDetached() || reuse.size() != shown.size() ||
        reuse.format() != QImage::Format_ARGB32_Premultiplied) {
        if (shown.format() == QImage::Format_ARGB32_Premultiplied) return shown.copy();
        return shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    copyOpaque(shown, reuse);
    return reuse;
}

bool WindowCapture::isPageTransition(const QString& code) {
    return TransitionPresets::isCode(code);
}

bool WindowCapture::playPageTransition(const QString& code, QImage& canvas, const QImage& oldPage,
                                       const QImage& newPage,
                                       const TransitionEngine::Refresh& refresh,
                                       TransitionEngine& engine) {
    // On pages the old page slides up while the new one rises from the bottom.
    return TransitionPresets::play(code, canvas, oldPage, newPage, refresh, engine, 1);
}

} // namespace korvane
