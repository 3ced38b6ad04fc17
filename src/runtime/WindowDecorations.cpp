#include "runtime/WindowDecorations.h"

#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "runtime/PageSurface.h"
#include "storage/FileDiscard.h"
#include "storage/ProjectStorage.h"
#include "toolkit/Twips.h"
#include "windows/DropShadow.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QEvent>
#include <QFile>

#include <utility>

namespace korvane {

WindowDecorations::WindowDecorations(PageSurface& window) : QObject(&window), m_window(window) {
    setObjectName(QStringLiteral("windowDecorations"));
    window.installEventFilter(this);
}

WindowDecorations::~WindowDecorations() {
    m_shadow.reset();
    delete m_titleBar.data();
}

WindowDecorations& WindowDecorations::of(PageSurface& window) {
    auto* found = window.findChild<WindowDecorations*>(QStringLiteral("windowDecorations"),
                                                       Qt::FindDirectChildrenOnly);
    return found != nullptr ? *found : *new WindowDecorations(window);
}

void WindowDecorations::measureFrame(PageSurface& window) {
    // The frame that a resize keeps: a maximised window is sized in the frame it returns to.
    const QSize frame = window.sizedFrame();
    const auto borderWidth = int32_t(conv::roundHalfEven(Twips::fromPixels(frame.width()) / 2));
    const auto captionHeight =
        int32_t(conv::roundHalfEven(Twips::fromPixels(frame.height()) - borderWidth));
    window.setFrameMetrics(borderWidth, captionHeight);
}

TitleBarWindow* WindowDecorations::titleBarWindow() {
    if (!m_titleBar && m_firstBuild) loadTitleBarWindow();
    return m_titleBar.data();
}

void WindowDecorations::attachShadow() {
    if (m_shadow) return;
    m_shadow = std::make_unique<DropShadow>();
    m_shadow->setColor(255);
    m_shadow->setDepth(0);
    m_shadow->Shadow(&m_window);
}

TitleBarWindow& WindowDecorations::loadTitleBarWindow() {
    if (!m_titleBar) {
        m_titleBar = new TitleBarWindow(&m_window);
        m_titleBar->load(PathResolver::resolve(m_window.appFolder.Text() + kIconFile));
        if (m_firstBuild) {
            // Loaded as it would have been at the end of the first page build.
            m_titleBar->bar().setCaption(m_firstBuild->caption);
            m_titleBar->setWindowIcon(m_firstBuild->icon);
            m_titleBar->placeAboveOwner();
        }
    }
    return *m_titleBar;
}

bool WindowDecorations::startTitleBar() {
    const QString path = m_window.storage.extractProjectMember(kSkinMember);
    if (path == ProjectStorage::kMissingMember) return false;
    m_window.setHasTitleBar(true);
    TitleBarWindow& bar = loadTitleBarWindow();
    const auto frameColour = bar.applySkinFile(path);
    FileDiscard::shared().discard(path);
    bar.show();
    bar.placeAboveOwner();
    Shape& frame = m_window.titleBarFrame();
    if (frameColour) frame.setBorderColor(*frameColour);
    frame.setVisibleValue(true);
    placeFrame();
    return true;
}

void WindowDecorations::placeFrame() {
    // The window's own size, not the size measured from the window manager's reports: a resize
    // reaches the window before the report that tells of it, and the frame is placed then.
    m_window.titleBarFrame().Move(0, 0, float(Twips::fromPixels(m_window.width())),
                                  float(Twips::fromPixels(m_window.height())));
}

void WindowDecorations::placeTitleBarWindow() {
    if (m_titleBar) {
        m_titleBar->placeAboveOwner();
        return;
    }
    if (!m_firstBuild) m_firstBuild = FirstBuild{m_window.windowTitle(), m_window.windowIcon()};
}

void WindowDecorations::setShadowFromPage(const QString& depth, const QString& transparency,
                                          const QString& colour) {
    if (!m_shadow) return;
    if (const auto value = conv::toLong(depth)) m_shadow->setDepth(*value);
    if (const auto value = conv::toLong(transparency)) m_shadow->setTransparency(*value);
    if (const auto value = conv::toLong(colour)) m_shadow->setColor(*value);
}

bool WindowDecorations::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the main window, or its return from the minimised state, shows the title bar
    // again while the project has one, and places the frame along its edges.
    const bool resized = event->type() == QEvent::Resize ||
                         (event->type() == QEvent::WindowStateChange && !m_window.isMinimized());
    if (watched == &m_window && resized && m_window.hasTitleBar() && m_titleBar &&
        m_window.isVisible()) {
        m_titleBar->placeAboveOwner();
        m_titleBar->show();
        placeFrame();
    }
    return false;
}

} // namespace korvane
