#include "windows/WindowCapture.h"

#include "controls/media/TransitionPresets.h"

#include <QWidget>

namespace korvane {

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
