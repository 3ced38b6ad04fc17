#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class DropShadow;
class PageSurface;
class TitleBarWindow;

// The main window's drawn title bar and drop shadow. The start attaches the shadow (red, depth 0,
// so nothing shows until a page asks for one) and, when the project holds a title-bar skin,
// reads it into the title-bar window, shows that window above the main window and frames the
// main window in the skin's colour. Every page build places the title-bar window above the main
// window again, and every resize of the main window shows it again while the project has a title
// bar. The title-bar window is made on first use: a project without a skin never needs it, so the
// first page build keeps only what its loading takes, the main window's caption and icon of that
// moment. The state lives with the main window, so the loader
// and the shell reach the same one.
class WindowDecorations : public QObject {
    Q_OBJECT
  public:
    // The skin member of the project archive and the picture file of the data folder.
    static inline const QString kSkinMember = QStringLiteral("TbRsG.tib");
    static inline const QString kIconFile = QStringLiteral("Data\\titbricn.ico");

    // The decorations of a main window, made on first use.
    static WindowDecorations& of(PageSurface& window);

    // The border width and caption height of the frame the window system draws around the main
    // window now, in twips, kept with the main window. A window that was never shown has no
    // frame yet (both 0), so every bordered page measures again right before it sizes the
    // window: the frame added to the page and the frame the resize takes off are then the same.
    static void measureFrame(PageSurface& window);

    // Start: the shadow with its start settings, attached to the main window.
    void attachShadow();
    // Start: the title bar when the archive holds the skin; false (and nothing done) otherwise.
    bool startTitleBar();
    // End of a page build: the title-bar window above the main window at its width.
    void placeTitleBarWindow();
    // The border frame along the main window's edges: at its top-left corner, at the window's
    // width and height. Placed by the start and at the end of every page build, and again by
    // the main window whenever its size changes while the project has a title bar, since the
    // window manager sizes a maximised window only after the build.
    void placeFrame();
    // The page's shadow settings, each given as text and each skipped when it is no number.
    void setShadowFromPage(const QString& depth, const QString& transparency,
                           const QString& colour);

    DropShadow* shadow() const { return m_shadow.get(); }
    // The title-bar window, made (hidden) on first use; null before the first page build.
    TitleBarWindow* titleBarWindow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit WindowDecorations(PageSurface& window);
    ~WindowDecorations() override;
    TitleBarWindow& loadTitleBarWindow();

    PageSurface& m_window;
    std::unique_ptr<DropShadow> m_shadow;
    QPointer<TitleBarWindow> m_titleBar;
    // The main window's caption and icon at the end of the first page build.
    struct FirstBuild {
        QString caption;
        QIcon icon;
    };
    std::optional<FirstBuild> m_firstBuild;
};

} // namespace korvane
