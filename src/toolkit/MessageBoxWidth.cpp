#include "toolkit/MessageBoxWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace korvane {

namespace {

// Frames draw the caption in a bold face, beside a window icon and up to three buttons, each
// about as wide as the caption bar is high, with a margin at either end.
constexpr int kFrameControls = 4;
constexpr int kControlPadding = 8;
constexpr int kFrameMargins = 24;
// No caption makes a box wider than this, whatever its length.
constexpr int kMaxWidth = 1000;

} // namespace

int MessageBoxWidth::captionWidth(const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int controls = kFrameControls * (metrics.height() + kControlPadding);
    return std::min(kMaxWidth, metrics.horizontalAdvance(caption) + controls + kFrameMargins);
}

void MessageBoxWidth::fitCaption(QMessageBox& box) {
    // The box lays itself out anew whenever it is shown; an empty item as wide as the caption
    // needs, across the whole grid, keeps that width in every layout.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const int width = captionWidth(box.windowTitle());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

} // namespace korvane
