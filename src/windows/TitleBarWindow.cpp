#include "windows/TitleBarWindow.h"

#include "toolkit/Form.h"
#include "toolkit/FrameExtentsWatch.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"
#include "toolkit/WindowFrame.h"
#include "toolkit/WindowManagerLink.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarSkin.h"

#include <QEvent>
#include <QFile>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace korvane {

TitleBarWindow::TitleBarWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_owner(owner) {
    setObjectName(QStringLiteral("TitleBarWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    FrameExtentsWatch::type();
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
    m_recheck.setInterval(100);
    m_recheck.setSingleShot(true);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        // During a drag of the band the owner follows the bar, never the other way.
        if (m_dragging) return;
        if (m_dropping) leadFromServer();
        checkOwnerPlace();
        if (--m_rechecksLeft > 0)
            m_recheck.start();
        else
            m_dropping = false;
    });
    if (m_owner) {
        m_owner->installEventFilter(this);
        if (QWindow* handle = m_owner->windowHandle()) handle->installEventFilter(this);
    }

    connect(m_bar, &TitleBar::dragStarted, this, [this] {
        m_dragging = true;
        m_dropping = false;
        m_ledFrom.reset();
    });
    connect(m_bar, &TitleBar::bandReleased, this, &TitleBarWindow::dragEnded);
    connect(m_bar, &TitleBar::minimiseClicked, this, [this] {
        if (auto* form = qobject_cast<Form*>(m_owner.data()))
            form->setWindowState(1);
        else if (m_owner)
            m_owner->showMinimized();
        hide();
    });
    connect(m_bar, &TitleBar::closeClicked, this, [this] {
        // The owner's own closing sequence runs first; it may decline to close.
        if (m_owner && !m_owner->close()) return;
        close();
    });
    connect(m_bar, &TitleBar::maximiseClicked, this, [this] {
        if (auto* form = qobject_cast<Form*>(m_owner.data())) {
            form->setWindowState(form->WindowState() == 0 ? 2 : 0);
        } else if (m_owner) {
            if (m_owner->windowState() == Qt::WindowNoState)
                m_owner->showMaximized();
            else
                m_owner->showNormal();
        }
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

QRect TitleBarWindow::ownerOuterGeometry() const {
    if (!m_owner) return {};
    // A window that keeps its own state and place knows where it stands on the screen; the
    // toolkit's copy of a window's place can be the one inside the window manager's frame for a
    // moment after the window is mapped.
    if (const auto* form = qobject_cast<const Form*>(m_owner.data())) return form->outerGeometry();
    return m_owner->geometry().marginsAdded(WindowFrame::drawnMargins(*m_owner));
}

namespace {

// Remembers a place among the latest ones: a long drag or many placements keep only the newest.
void remember(std::vector<QPoint>& places, const QPoint& place) {
    constexpr size_t kRemembered = 64;
    if (places.size() == kRemembered) places.erase(places.begin());
    places.push_back(place);
}

// True when `place` is one of the remembered places; that one and the older ones are forgotten,
// since the window system answers requests in order.
bool answered(std::vector<QPoint>& places, const QPoint& place) {
    const auto found = std::find(places.begin(), places.end(), place);
    if (found == places.end()) return false;
    places.erase(places.begin(), found + 1);
    return true;
}

} // namespace

void TitleBarWindow::placeAboveOwner() {
    if (!m_owner) return;
    const QRect outer = ownerOuterGeometry();
    m_followTargets.clear();
    m_wanted = QRect(outer.left(), outer.top() - height(), outer.width(), height());
    m_sizeAsksLeft = kSizeAsks;
    placeAtWanted();
}

void TitleBarWindow::placeAtWanted() {
    // The toolkit moves a window whose size it takes to be unchanged with the size the window
    // system last reported, which can be a late answer to an older request: the native window is
    // given the whole rectangle.
    QWindow* handle = isVisible() ? windowHandle() : nullptr;
    // Only a change reaches the window system, and only a change is answered.
    if (geometry().topLeft() != m_wanted.topLeft() ||
        (handle != nullptr && handle->position() != m_wanted.topLeft()))
        remember(m_placements, m_wanted.topLeft());
    m_placing = true;
    setGeometry(m_wanted);
    if (handle != nullptr && handle->geometry() != m_wanted) handle->setGeometry(m_wanted);
    m_placing = false;
}

void TitleBarWindow::followWithOwner() {
    if (m_placing || !m_owner || !isVisible()) return;
    // The window system confirming a place this window was given is no move of the bar: the
    // owner may have moved on since, and following would pull it back. An answer that arrives
    // after a newer place was asked for leaves the bar at the older place: it goes on again.
    if (answered(m_placements, pos())) {
        if (pos() != m_wanted.topLeft()) placeAtWanted();
        return;
    }
    // Only a drag of the band leads the owner, also the window manager's last moves of it: any
    // other move of this window comes from the window system keeping it on the screen or
    // answering late. Once the drag has ended, its place on the server was read, and the
    // window system's reports of the drag that are still on their way are older than that
    // place: the server's place leads, so that they do not pull the owner back along the drag.
    if (m_dragging)
        leadOwner(pos());
    else if (m_dropping)
        leadFromServer();
}

void TitleBarWindow::dragEnded() {
    // A press on the band let go without a move is no drag: the owner stays where it is.
    if (!std::exchange(m_dragging, false)) return;
    // The release can reach the program before the window manager that carries the drag out
    // has made its last moves of the band (icewm, xfwm4), or told the toolkit of them (openbox,
    // after the drag): the band's moves, and its place on the server, go on leading the owner
    // while the place is looked at again, until the band has stood still for that while.
    m_dropping = m_bar->draggedByWindowSystem();
    if (m_dropping) leadFromServer();
    ownerChanged();
}

void TitleBarWindow::leadFromServer() {
    if (!m_owner || !isVisible()) return;
    const std::optional<ShownWindow> shown = WindowManagerLink::read(internalWinId());
    if (!shown) return;
    // Only a new place of the drag leads; the place the program gave the band follows the owner.
    const QPoint place = shown->client.topLeft();
    if (place == m_ledFrom || place == m_wanted.topLeft()) return;
    leadOwner(place);
}

void TitleBarWindow::leadOwner(QPoint barPlace) {
    m_ledFrom = barPlace;
    // The owner's outer top-left goes to the bar's bottom-left.
    const QPoint target(barPlace.x(), barPlace.y() + height());
    if (ownerOuterGeometry().topLeft() == target) return;
    remember(m_followTargets, target);
    // A window that keeps its own state and place is moved by its keeper, which knows the frame
    // the window manager draws around it now: the toolkit's move counts the frame it last read,
    // which a border change can have taken away (a shaped page after a bordered one), and the
    // window would land that frame's title below the band.
    if (auto* form = qobject_cast<Form*>(m_owner.data()))
        form->moveOuterCorner(target);
    else
        m_owner->move(target);
    // The place is looked at again for a while after each move the drag made.
    if (!m_dragging) ownerChanged();
}

void TitleBarWindow::ownerChanged() {
    checkOwnerPlace();
    m_rechecksLeft = 10;
    m_recheck.start();
}

void TitleBarWindow::checkOwnerPlace() {
    // A window that is not on the screen has no place worth following: while the border change
    // shows the owner anew, the window system reports it at the screen's corner for a moment.
    const QWindow* handle = m_owner ? m_owner->windowHandle() : nullptr;
    if (handle == nullptr || !handle->isExposed() || !isVisible()) return;
    const QRect outer = ownerOuterGeometry();
    // The owner arrived where a drag of this window sent it: the bar leads, and it may already be
    // further on.
    if (answered(m_followTargets, outer.topLeft()) && outer.width() == width()) return;
    if (m_wanted != QRect(outer.left(), outer.top() - height(), outer.width(), height()))
        placeAboveOwner();
}

bool TitleBarWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_owner && watched == m_owner.data()) {
        // The owner's native window, whose exposure says that the window manager has finished
        // framing it, may be new after a border change.
        if (type == QEvent::Show || type == QEvent::WinIdChange) {
            if (QWindow* handle = m_owner->windowHandle()) {
                handle->removeEventFilter(this);
                handle->installEventFilter(this);
            }
        }
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
            type == QEvent::WinIdChange)
            ownerChanged();
        // The bar belongs to its window: hidden by the program, the window takes its bar along
        // (the exit picture shows alone), and brings it back when it is shown again. A window
        // that is minimised hides only on the screen, and its bar is hidden by the minimising.
        if (type == QEvent::Hide && !event->spontaneous() && isVisible()) {
            m_hiddenWithOwner = true;
            hide();
        } else if (type == QEvent::Show && std::exchange(m_hiddenWithOwner, false)) {
            show();
            placeAboveOwner();
        }
    } else if (m_owner && watched == m_owner->windowHandle() &&
               (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize ||
                type == FrameExtentsWatch::type())) {
        // The native window hears of moves and frames even where a filter of the owner's
        // messages (the drop shadow's) keeps them from the widget; the frame the window manager
        // draws may come after all of them.
        ownerChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBarWindow::setVisible(bool visible) {
    // The bar goes and comes back with its window (a page built hidden), and the window manager
    // may still hold it in its frame when it comes back: mapped then, it would stay unmapped
    // where its old frame stood once the window manager lets go of it.
    // The main window alone stands for the program on the task bar; the window manager drops
    // the bar's states when it withdraws it, so they are asked again at every map.
    if (visible && !isVisible()) {
        WindowManagerLink::waitLetGo(std::exchange(m_unmapped, 0));
        // The native window is made as the toolkit makes any window it shows: asked for through
        // winId(), it would be a forced native window, and the toolkit would then give every
        // other child of the owner a native window too (each page object an X window of its
        // own, painted apart from the page).
        create();
        WindowManagerLink::keepOffTaskbar(internalWinId());
    } else if (!visible && isVisible())
        m_unmapped = internalWinId();
    QWidget::setVisible(visible);
}

void TitleBarWindow::moveEvent(QMoveEvent*) {
    followWithOwner();
}

void TitleBarWindow::resizeEvent(QResizeEvent* event) {
    m_bar->setGeometry(rect());
    // Nobody but this window sizes the bar. A size the window system reports that is not the
    // latest one asked for is its late answer to an earlier request, which came after the answer
    // to the latest: the bar asks again, a few times at most, so that a window system that keeps
    // a size of its own is not asked without end.
    if (event->spontaneous() && !m_placing && !m_dragging && m_wanted.isValid() &&
        size() != m_wanted.size() && m_sizeAsksLeft > 0) {
        --m_sizeAsksLeft;
        placeAtWanted();
    }
}

} // namespace korvane
