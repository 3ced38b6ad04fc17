#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "controls/scrollbar/ScrollBar.h"
#include "support/RecordingServices.h"
#include "toolkit/OleColor.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class OpeningServices : public RecordingServices {
  public:
    bool openUrl(const QUrl& url) override {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

QString count(const QString& name) {
    return "ver***Sepa***" + name + "***Sepa***=++";
}

// A text box named Answer that expects "Open Sesame" and then stores what was typed in "said"
// and shows it in the label Shown; a combo list whose second entry jumps to page 2; a link and a
// gradient label that count their clicks; a file list of twelve files in Data\docs.
void buildProject(PageProject& project) {
    addSounds(project);
    const QString answer = "ver***Sepa***said***Sepa***=#newvalue#{Answer}***code***"
                           "loadlbl***Sepa***Shown***Sepa***{var}said";
    project.page("1", {formRecord("Page one"), labelRecord(1, ""),
                       record({"txt", "1", "typed over", "300", "2000", "300", "1500", answer,
                               "Open Sesame", "", "16777215", "1", "0**qk**0",
                               "9**qk**Arial**qk**False**qk**0**qk**17173"}),
                       record({"ComboBox", "1", "False", "2000", "300", "300", "1500", "Choose",
                               "0", "16777215", "Arial", "9", "False", "False**qk**0"}),
                       record({"lnk", "1", "A link", "300", "2500", "300", "1500", count("links"),
                               "", "", "255", "3", "0", "9**qk**Arial**qk**False**qk**0"}),
                       record({"bsGradientLabel1", "1", "Gradient", "300", "2900", "400", "1500",
                               count("gradients"), "0", "16711680", "9**qk**Arial**qk**0", "1", "0",
                               "0**qk**16777215**qk**0**qk**0**qk**1"}),
                       record({"file", "1", "*.*", "2000", "1000", "1200", "2400", "Data\\docs", "",
                               "", "16777215", "", "0", "0**qk**255**Qk**65280"})});
    project.page("2", {formRecord("Page two")});
    project.member(
        "1cmb1.cmb",
        ("Stay##qk##" + count("stays") + "\r\nGo##qk##jump***Sepa***Second\r\n").toUtf8());
    project.member("name.nme", "1#TXT#1#Answer\r\n1#lbl#1#Shown\r\n1#cmb#1#Pick\r\n");
    project.dataFile("Variable.ver",
                     "said#ver#\r\nlinks#ver#0\r\ngradients#ver#0\r\nstays#ver#0\r\n");
    project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
    for (int i = 1; i <= 12; ++i)
        project.dataFile(QString("docs/file%1.txt").arg(i, 2, 10, QChar('0')), "text");
    project.build();
}

QString variable(const MainWindow& window, const QString& name) {
    return window.resolveWholeReference("{var}" + name);
}

void type(QWidget& box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

void pressEnter(QWidget& box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&box, &press);
}

void mouse(QWidget& widget, QEvent::Type type, const QPointF& at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, const QPointF& at = QPointF(3, 3)) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

class TextListPageTest : public ::testing::Test {
  protected:
    TextListPageTest() : installed(services) {
        buildProject(project);
        window.Load();
    }
    OpeningServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

TEST_F(TextListPageTest, EnterWithTheExpectedTextRunsTheBoxScriptAndTheLabelShowsTheText) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    StyledTextBox& box = *window.textBoxes(1);
    // A box that expects a text is an empty one-line password box, whatever the options say.
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(box.PasswordChar(), "*");
    EXPECT_FALSE(box.MultiLine());
    EXPECT_EQ(box.ScrollBars(), 0);
    EXPECT_TRUE(box.Tag().endsWith("##QK##Open Sesame"));
    QWidget& inner = *box.box(box.shownBox());

    type(inner, "open sesam");
    pressEnter(inner);
    EXPECT_EQ(window.labels(1)->Caption(), "Label 1") << "a wrong answer runs nothing";
    type(inner, "E");
    pressEnter(inner);
    EXPECT_EQ(variable(window, "said"), "open sesamE");
    EXPECT_EQ(window.labels(1)->Caption(), "open sesamE");
}

TEST_F(TextListPageTest, ComboEntriesRunTheirScriptsAndLoadcomboPicksByName) {
    ComboList& list = *window.comboLists(1);
    ASSERT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.Textn(), "Choose");
    list.comboBox()->setCurrentIndex(0);
    emit list.comboBox()->activated(0);
    EXPECT_EQ(variable(window, "stays"), "1");
    QString next = "loadcombo***Sepa***Pick***Sepa***Next Item";
    window.runAction(next);
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(window.comboLists.count(), 1) << "the new page has no combo lists";
}

TEST_F(TextListPageTest, LinkAndGradientLabelsRunTheirTags) {
    LinkLabel& link = *window.links(1);
    EXPECT_TRUE(link.Font().Bold());
    EXPECT_EQ(link.ToolTipText(), "3");
    click(link);
    EXPECT_EQ(variable(window, "links"), "1");
    EXPECT_TRUE(services.opened.isEmpty()) << "the template's address is never opened";
    GradientLabel& gradient = *window.gradientLabels(1);
    EXPECT_EQ(gradient.Colour2(), 16711680);
    EXPECT_EQ(gradient.CaptionAlignment(), 1);
    click(gradient);
    EXPECT_EQ(variable(window, "gradients"), "1");
}

// Mouse input as the window system delivers it: to the top-level window at a point of one of
// its widgets, so the window finds the widget under the pointer and keeps sending to the pressed
// one until the release.
class WindowMouse {
  public:
    explicit WindowMouse(QWidget& top) : m_top(top) {}

    void press(QWidget& on, QPoint at) { send(on, at, QEvent::MouseButtonPress, Qt::LeftButton); }
    void moveHeld(QWidget& on, QPoint at) { send(on, at, QEvent::MouseMove, Qt::LeftButton); }
    void release(QWidget& on, QPoint at) { send(on, at, QEvent::MouseButtonRelease, {}); }

  private:
    void send(QWidget& on, QPoint at, QEvent::Type type, Qt::MouseButtons held) {
        const QPoint inTop = on.mapTo(&m_top, at);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(inTop), QPointF(m_top.mapToGlobal(inTop)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_top.windowHandle(), &event);
    }

    QWidget& m_top;
};

// The row at which the bar's repaint shows the thumb's top edge in column x: the first row of
// the thumb's border colour below the track, looked for between the arrow buttons.
int paintedThumbTop(ScrollBar& bar, int x) {
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int from = bar.arrowButton(ScrollBar::ArrowUp).geometry().bottom() + 1;
    const int to = bar.arrowButton(ScrollBar::ArrowDown).geometry().top();
    const QRgb border = OleColor::toQColor(bar.settings().scrollerBorderColor).rgb();
    for (int y = from; y < to; ++y)
        if (shot.pixel(x, y) == border) return y;
    return -1;
}

TEST_F(TextListPageTest, FileListShowsTheFolderScrollsWithItsBarAndOpensTheRowDoubleClicked) {
    FileIconList& icons = *window.fileIcons(1);
    ASSERT_EQ(icons.ListCount(), 12);
    EXPECT_EQ(icons.Caption(1), "FILE01");
    EXPECT_EQ(icons.Caption(12), "FILE12");
    EXPECT_EQ(icons.SelectBackColor(), 65280);
    EXPECT_EQ(icons.Color2, 255);
    window.Show();
    QApplication::processEvents();

    // Twelve rows do not fit into 80 pixels: a vertical bar fills the list's right edge, with
    // its track, both arrow buttons and the thumb laid out for that size.
    ScrollBar& bar = icons.scrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.MaxValue(), icons.scrollMaximum());
    EXPECT_EQ(bar.Orientation(), 1);
    EXPECT_EQ(bar.geometry(), QRect(icons.width() - PictureList::kBarWidth, 0,
                                    PictureList::kBarWidth, icons.height()));
    EXPECT_EQ(bar.track().geometry(), bar.rect());
    QWidget& up = bar.arrowButton(ScrollBar::ArrowUp);
    QWidget& down = bar.arrowButton(ScrollBar::ArrowDown);
    QWidget& thumb = bar.thumb();
    ASSERT_TRUE(up.isVisible() && down.isVisible() && thumb.isVisible());
    EXPECT_EQ(up.geometry().top(), 0);
    EXPECT_EQ(down.geometry().bottom(), bar.height() - 1);
    EXPECT_EQ(thumb.width(), bar.width());
    EXPECT_EQ(thumb.y(), up.height());
    EXPECT_EQ(paintedThumbTop(bar, 10), thumb.y());
    EXPECT_EQ(icons.scrollPosition(), 0);

    // A click on the down arrow steps the list by one row.
    WindowMouse pointer(*icons.window());
    const QPoint onDown = down.rect().center();
    pointer.press(down, onDown);
    pointer.release(down, onDown);
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(icons.scrollPosition(), 1);
    EXPECT_FALSE(bar.repeatTimer(ScrollBar::ArrowDown).isRunning());

    // Dragging the thumb down scrolls the rows with it, and the repaint shows the thumb there.
    const int before = thumb.y();
    const QPoint grip(10, 3);
    pointer.press(thumb, grip);
    ASSERT_TRUE(bar.isDragging());
    for (int step = 1; step <= 8; ++step)
        pointer.moveHeld(bar, QPoint(10, before + 3 + step));
    pointer.release(bar, QPoint(10, before + 11));
    EXPECT_FALSE(bar.isDragging());
    EXPECT_GT(thumb.y(), before);
    EXPECT_GT(bar.Value(), 1);
    EXPECT_EQ(icons.scrollPosition(), bar.Value());
    EXPECT_EQ(paintedThumbTop(bar, 10), thumb.y());

    // The first visible row now shows the file after the scrolled-off ones; a double click on it
    // opens that file.
    const int32_t firstShown = icons.scrollPosition() + 1;
    const QPointF firstRow(10, 10);
    mouse(icons, QEvent::MouseButtonPress, firstRow);
    mouse(icons, QEvent::MouseButtonRelease, firstRow);
    mouse(icons, QEvent::MouseButtonDblClick, firstRow);
    ASSERT_EQ(services.opened.size(), 1);
    EXPECT_TRUE(
        services.opened.front().endsWith(QString("/file%1.txt").arg(firstShown, 2, 10, QChar('0'))))
        << services.opened.front().toStdString();
}

} // namespace
