/*
 * Exercises the helpers that change a form's window from outside: its frame, stacking, shape,
 * opacity, icon and tray icon, along with the colour translation. The frame, stacking, shape and
 * opacity tests hand a PlainForm to a helper and read the result back from the widget, and for a
 * shown window's flags from its native window too. The platform services and the current tray icon
 * are shared by the whole program, so the tests that set them also remove them before they end.
 */
#include "toolkit/ColourKeyShape.h"
#include "toolkit/Form.h"
#include "toolkit/OleColor.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/WidgetPlatformServices.h"
#include "toolkit/WindowBorderStyle.h"
#include "toolkit/WindowIcon.h"
#include "toolkit/WindowOpacity.h"

#include "support/EventWatch.h"
#include "support/TestSupport.h"
#include "toolkit/IconFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// A borderless window of 100 x 50 pixels whose drawing is one colour.
class PlainForm : public Form {
  public:
    explicit PlainForm(int32_t colour) {
        setBorderStyle(0);
        // Sizes are set in twips, 15 to a pixel: 1500 / 15 = 100 and 750 / 15 = 50.
        setWidth(1500);
        setHeight(750);
        setBackColor(colour);
    }
    // Keeps X alone, since that is where the tray icon puts the kind of click.
    void Form_MouseMove(int Button, int Shift, float X, float Y) override { moves.push_back(X); }
    std::vector<float> moves;
};

TEST(WindowHelpers, ColourTranslationUsesTheOneSystemColourTable) {
    // Taken from the palette at run time, because the colour depends on the style and theme the
    // program runs with.
    const int32_t windowBackground =
        OleColor::fromQColor(QApplication::palette().color(QPalette::Active, QPalette::Base));
    struct Case {
        int32_t value;
        int32_t expected;
    };
    // A value without the high bit comes back unchanged, even 0x7FFFFFFF. With the high bit set,
    // the low byte alone picks the entry, so 0x80000105 gives the same colour as 0x80000005.
    const Case cases[] = {
        {0xFF, 0xFF},
        {0, 0},
        {0x7FFFFFFF, 0x7FFFFFFF},
        {int32_t(0x80000005), windowBackground},
        {int32_t(0x80000105), windowBackground},
        {int32_t(0x8000000F), OleColor::toRgb(int32_t(0x8000000F))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleColor::translate(c.value), c.expected) << std::hex << c.value;
}

TEST(WindowHelpers, BorderStyleBitsFollowTheTable) {
    struct Case {
        int style;
        bool clip, box, max, min, taskbar, help;
        uint32_t style_bits, ex_bits;
    };
    // Each flag adds its own bits: the taskbar flag, set for styles 2 and 5, gives 0x40000 in the
    // extended bits. Style 9 is outside the table, so nothing but the box flag's 0x80000 comes
    // out.
    const Case cases[] = {
        {3, false, true, false, false, false, false, 0x14C80080, 0x101},
        {0, false, false, false, false, false, false, 0x14000000, 0},
        {2, true, true, true, true, true, true, 0x16CF0000, 0x40500},
        {4, false, false, false, false, false, false, 0x14C00000, 0x180},
        {5, false, false, false, false, true, false, 0x14C40000, 0x40180},
        {1, false, false, false, false, false, false, 0x14C00000, 0x100},
        {9, false, true, false, false, false, false, 0x80000, 0},
    };
    for (const Case& c : cases) {
        const auto bits = WindowBorderStyle::BorderStyleBits(c.style, c.clip, c.box, c.max, c.min,
                                                             c.taskbar, c.help);
        EXPECT_EQ(bits.style, c.style_bits) << c.style;
        EXPECT_EQ(bits.exStyle, c.ex_bits) << c.style;
    }
}

TEST(WindowHelpers, SetFormBorderStyleChangesTheFrame) {
    PlainForm form(0);
    WindowBorderStyle::SetFormBorderStyle(form, 4, false, true, false, false, false, false);
    EXPECT_EQ(form.BorderStyle(), 4);
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.size(), QSize(100, 50));
    WindowBorderStyle::SetFormBorderStyle(form, 0, false, false, false, false, false, false);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Style 7 is not a border style, so the call leaves the 0 of the call before.
    WindowBorderStyle::SetFormBorderStyle(form, 7, false, true, true, true, true, true);
    EXPECT_EQ(form.BorderStyle(), 0);
}

// A shown window changes its frame in place: it is never hidden (the window system would withdraw
// it and map it anew, a map that a window manager busy with the withdrawal can lose), and its
// native window carries the new flags.
TEST(WindowHelpers, AShownWindowChangesItsFrameWithoutBeingHidden) {
    PlainForm form(0);
    form.show();
    // A widget has a native window only once it is created, which show() does here; before that
    // the handle is null.
    QWindow* const native = form.windowHandle();
    ASSERT_NE(native, nullptr);
    // QWidget::setWindowFlags hides a visible widget when it changes the flags, so a helper that
    // relied on it alone would be counted here.
    int hides = 0;
    const test::EventWatch watch(form, [&](const QEvent& event) {
        if (event.type() == QEvent::Hide) ++hides;
    });
    // The order crosses each kind of change on one window: frame on and off, and from an ordinary
    // window to a tool window and back.
    const struct {
        int style;
        Qt::WindowType type;
        bool frameless;
    } styles[] = {{3, Qt::Window, false},
                  {0, Qt::Window, true},
                  {4, Qt::Tool, false},
                  {2, Qt::Window, false},
                  {0, Qt::Window, true}};
    for (const auto& next : styles) {
        SCOPED_TRACE(next.style);
        WindowBorderStyle::SetFormBorderStyle(form, next.style, true, true, true, true, true,
                                              false);
        EXPECT_EQ(hides, 0);
        EXPECT_TRUE(form.isVisible());
        // The same handle means the window was changed in place, not replaced by a new one.
        EXPECT_EQ(form.windowHandle(), native);
        EXPECT_EQ(form.windowType(), next.type);
        // The widget and its native window each hold a copy of the flags; if only the widget's
        // copy changed, the frame on the screen would stay as it was.
        EXPECT_EQ(native->flags(), form.windowFlags());
        EXPECT_EQ(native->flags().testFlag(Qt::FramelessWindowHint), next.frameless);
        EXPECT_EQ(form.size(), QSize(100, 50));
    }
}

// Staying on top is a window flag too: a shown window takes it, from the form and from the
// window command alike, in place and without being hidden.
TEST(WindowHelpers, AShownWindowGoesOnTopWithoutBeingHidden) {
    // The second way below goes through PlatformServices::current(), so the widget services must
    // be in place first.
    WidgetPlatformServices::install();
    PlainForm form(0);
    form.show();
    QWindow* const native = form.windowHandle();
    ASSERT_NE(native, nullptr);
    int hides = 0;
    const test::EventWatch watch(form, [&](const QEvent& event) {
        if (event.type() == QEvent::Hide) ++hides;
    });
    const std::function<void(bool)> ways[] = {
        [&](bool on) { form.setAlwaysOnTop(on); },
        [&](bool on) { PlatformServices::current().setAlwaysOnTop(form, on); }};
    for (const auto& setOnTop : ways) {
        // Each way ends with the flag off, so the second starts from the same state as the first.
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on);
            setOnTop(on);
            EXPECT_EQ(hides, 0);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.windowHandle(), native);
            EXPECT_EQ(form.AlwaysOnTop(), on);
            EXPECT_EQ(native->flags().testFlag(Qt::WindowStaysOnTopHint), on);
            // The stacking flag must be added to the others, not replace them, or the borderless
            // form would gain a frame.
            EXPECT_TRUE(native->flags().testFlag(Qt::FramelessWindowHint));
        }
    }
    PlatformServices::install(nullptr);
}

TEST(WindowHelpers, KeyColourShapeScansFromRowAndColumnZero) {
    // Full red and blue without green: the value reads the same in either byte order.
    const int32_t key = 0x00FF00FF;
    {
        PlainForm form(key);
        ColourKeyShape().DoTransparency(form, key);
        // A form wholly in the key colour has nothing left to show, so the region is empty and the
        // mask holds neither the corner nor the middle.
        EXPECT_TRUE(ColourKeyShape::keyColourRegion(form.image(), key, {100, 50}).isEmpty());
        EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
        EXPECT_FALSE(form.mask().contains(QPoint(50, 25)));
        EXPECT_TRUE(form.AutoRedraw());
    }
    {
        // No pixel of this form has the key colour, so the shape is the whole window as one
        // rectangle.
        PlainForm form(0x123456);
        ColourKeyShape().DoTransparency(form, key);
        // Every pixel, row 0 and column 0 included.
        EXPECT_EQ(form.mask().rectCount(), 1);
        EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 100, 50));
    }
}

TEST(WindowHelpers, KeyColourShapeFollowsThePixels) {
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(255, 0, 255));
    // Four pixels differ from the key: the first, a run of two in row 1 and the last. Black, white
    // and near-black all belong to the shape, as only the key colour is left out.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(3, 1, qRgb(0, 0, 0));
    image.setPixel(4, 1, qRgb(0, 0, 0));
    image.setPixel(7, 3, qRgb(255, 255, 255));
    // The exclusive-or with the expected region holds the pixels found in just one of the two, so
    // it is empty when both cover the same pixels. The second scan, 4 x 2, stops before column 4
    // and row 2: the run shrinks to (3, 1) and the pixel at (7, 3) drops out.
    const QRegion shape = ColourKeyShape::keyColourRegion(image, 0xFF00FF, {8, 4});
    EXPECT_TRUE(
        (shape ^ (QRegion(0, 0, 1, 1) + QRegion(3, 1, 2, 1) + QRegion(7, 3, 1, 1))).isEmpty());
    // Only the window's size is scanned.
    EXPECT_TRUE((ColourKeyShape::keyColourRegion(image, 0xFF00FF, {4, 2}) ^
                 (QRegion(0, 0, 1, 1) + QRegion(3, 1, 1, 1)))
                    .isEmpty());
}

TEST(WindowHelpers, OpacityKeepsTheWindowPresent) {
    PlainForm form(0);
    form.Show();
    // The helper takes 0 to 255 and Qt 0.0 to 1.0. Fully transparent must not mean hidden: the
    // window stays visible to the program.
    EXPECT_TRUE(WindowOpacity::SetFormOpacity(form, 0));
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 0.0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(WindowOpacity::SetFormOpacity(form, 255));
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
}

TEST(WindowHelpers, TrayIconReportsToTheWindowsMouseMove) {
    PlainForm form(0);
    TrayIcon::AddTrayIcon(form, "Korvane");
    QSystemTrayIcon* icon = TrayIcon::currentTrayIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), "Korvane");
    EXPECT_FALSE(icon->icon().isNull()) << "a window without an icon shows the runtime's";
    // The signals are emitted by hand, so no real click or system tray is needed. The form tells
    // the clicks apart by X: Context arrives as 517 * 15 = 7755 and Trigger as 514 * 15 = 7710.
    emit icon->activated(QSystemTrayIcon::Context);
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(form.moves, (std::vector<float>{7755.0f, 7710.0f}));

    // A second icon replaces the first; removing leaves none.
    TrayIcon::AddTrayIcon(form, QString(100, QLatin1Char('x')));
    // A tooltip longer than 63 characters is cut to that length.
    EXPECT_EQ(TrayIcon::currentTrayIcon()->toolTip().size(), 63);
    TrayIcon::RemoveTrayIcon();
    EXPECT_EQ(TrayIcon::currentTrayIcon(), nullptr);
    // Removing again, with no icon left, must do nothing.
    TrayIcon::RemoveTrayIcon();
    // Carries out any deleteLater still pending, which would otherwise wait for an event loop that
    // this test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowHelpers, WindowIconFromAnIconFile) {
    test::TempFolder folder;
    // The colour is alpha, red, green, blue: opaque red, which the pixel read back below must
    // show.
    const QString path = folder.write("app.ico", test::solidIconFile(32, 0xFFFF0000));
    Form owner;
    // Declared after its owner, so it is destroyed first; otherwise the owner would delete a child
    // that lives on the stack.
    Form window(&owner);
    // With true as the last argument the owner gets the icon as well.
    WindowIcon::SetWindowIconFromFile(&window, path, true);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(owner.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage().pixelColor(4, 4), QColor(255, 0, 0));
    WindowIcon::SetWindowIconFromFile(&window, folder.file("missing.ico"), false);
    // A missing file must not leave the red icon in place. Qt may give a null icon or one that has
    // no sizes for such a file, so both count as no icon.
    EXPECT_TRUE(window.windowIcon().isNull() || window.windowIcon().availableSizes().isEmpty());
}

} // namespace
} // namespace korvane
