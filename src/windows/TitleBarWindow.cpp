#include "windows/TitleBarWindow.h"

#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarSkin.h"

#include <QFile>

namespace korvane {

TitleBarWindow::TitleBarWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_owner(owner) {
    setObjectName(QStringLiteral("TitleBarWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_bar = new TitleBar(this);
    TitleBarLook look;
    // The window's own settings before a skin file changes them.
    look.BackColor = 0x4F3026;
    look.Style = 14;
    look.BackColorCover = 3;
    look.BackColorV2Begin = 0x404040;
    look.BackColorV2End = 0;
    look.BackColorV1Begin = 0;
    look.BackColorV1End = 0x404040;
    look.ShowMaximizedEnabled = true;
    look.Font = QFont(QStringLiteral("Tahoma"));
    look.Font.setPointSizeF(14.25);
    look.BorderNormal = 2;
    look.IconStyle = 1;
    look.CaptionBorder = true;
    m_bar->setLook(look);
    resize(Twips::toPixels(7005), Twips::toPixels(kHeightTwips));

    connect(m_bar, &TitleBar::minimiseClicked, this, [this] {
        if (m_owner) m_owner->showMinimized();
        hide();
    });
    connect(m_bar, &TitleBar::closeClicked, this, [this] {
        // The owner's own closing sequence runs first; it may decline to close.
        if (m_owner && !m_owner->close()) return;
        close();
    });
    connect(m_bar, &TitleBar::maximiseClicked, this, [this] {
        if (!m_owner) return;
        if (m_owner->windowState() == Qt::WindowNoState)
            m_owner->showMaximized();
        else
            m_owner->showNormal();
    });
}

void TitleBarWindow::load(const QString& iconPath) {
    if (m_owner) m_bar->setCaption(m_owner->windowTitle());
    if (!iconPath.isEmpty() && QFile::exists(iconPath)) {
        if (const auto picture = PictureLoader::LoadPicture(iconPath)) {
            TitleBarLook look = m_bar->look();
            look.PictureButton = PictureLoader::toImage(*picture);
            m_bar->setLook(look);
        }
    }
    if (m_owner) setWindowIcon(m_owner->windowIcon());
}

void TitleBarWindow::applySkin(const TitleBarSkin& skin) {
    TitleBarLook look = m_bar->look();
    const auto take = [](auto& target, const auto& value) {
        if (value) target = *value;
    };
    take(look.BackColorV1Begin, skin.BackColorV1Begin);
    take(look.BackColorV1End, skin.BackColorV1End);
    take(look.BackColorV2Begin, skin.BackColorV2Begin);
    take(look.BackColorV2End, skin.BackColorV2End);
    take(look.BorderColorHighLight, skin.BorderColorHighLight);
    take(look.BorderColorDarkLight, skin.BorderColorDarkLight);
    take(look.BackColor, skin.BackColor);
    take(look.CaptionColor, skin.CaptionColor);
    take(look.CaptionShadowColor, skin.CaptionShadowColor);
    take(look.CaptionBorderColor, skin.CaptionBorderColor);
    take(look.ShowClose, skin.ShowClose);
    take(look.ShowMinimized, skin.ShowMinimized);
    take(look.Caption3DBottom, skin.Caption3DBottom);
    take(look.Caption3DLeft, skin.Caption3DLeft);
    take(look.Caption3DRight, skin.Caption3DRight);
    take(look.Caption3DTop, skin.Caption3DTop);
    take(look.CaptionBorder, skin.CaptionBorder);
    m_bar->setLook(look);
    // The checked settings go through their setters.
    if (skin.Style) m_bar->setStyle(*skin.Style);
    if (skin.IconStyle) m_bar->setIconStyle(*skin.IconStyle);
    if (skin.BackColorCover) m_bar->setBackColorCover(*skin.BackColorCover);
}

std::optional<int32_t> TitleBarWindow::applySkinFile(const QString& path) {
    const TitleBarSkin skin = TitleBarSkin::read(path);
    applySkin(skin);
    return skin.FrameColor;
}

void TitleBarWindow::placeAboveOwner() {
    if (!m_owner) return;
    const QRect outer = m_owner->frameGeometry();
    m_placing = true;
    setGeometry(outer.left(), outer.top() - height(), outer.width(), height());
    m_placing = false;
}

void TitleBarWindow::followWithOwner() {
    if (m_placing || !m_owner || !isVisible()) return;
    // The owner's outer top-left goes to this window's bottom-left.
    m_owner->move(pos().x(), pos().y() + height());
}

void TitleBarWindow::moveEvent(QMoveEvent*) {
    followWithOwner();
}

void TitleBarWindow::resizeEvent(QResizeEvent*) {
    m_bar->setGeometry(rect());
}

} // namespace korvane
