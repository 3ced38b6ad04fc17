/*
 * Turns a synthetic mouse wheel over three kinds of scrolling list and checks that the list
 * position and its scroll bar move together. A table of factories builds each kind with the same
 * size and row count, so one test body serves them all through the PictureList interface. The
 * sequence matters: each step starts from the position the previous one left, from the top, back
 * to it, and finally to the end.
 */
#include "controls/lists/ComboList.h"
#include "controls/lists/FileIconList.h"
#include "controls/lists/PictureList.h"
#include "controls/scrollbar/ScrollBar.h"
#include "core/PathResolver.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvane {
namespace {

// Turns the wheel over a widget: a notch is 120; negative turns toward the user, down the list.
void turnWheel(QWidget& widget, int delta) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    // The pixel delta is left empty, so the list can only go by the angle delta.
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Each kind of list on a page, made with 20 rows in a box that shows 5.
struct ListKind {
    const char* name;
    // The list is created as a descendant of holder, which deletes it; the returned reference is
    // good only as long as holder lives.
    std::function<PictureList&(QWidget& holder, const QString& folder)> make;
};

// Rows stand 37.5 pixels apart, so a height of 200 pixels holds five whole rows. Being a template,
// it hands back the caller's own list type.
template <typename List> List& sized(List& list) {
    list.Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(200)));
    list.show();
    return list;
}

const ListKind kinds[] = {
    {"picture list",
     [](QWidget& holder, const QString&) -> PictureList& {
         auto& list = sized(*new PictureList(&holder));
         for (int i = 1; i <= 20; ++i)
             list.AddItem(QString("Item %1").arg(i), "second", "", "");
         return list;
     }},
    {"file icon list",
     [](QWidget& holder, const QString&) -> PictureList& {
         auto& list = sized(*new FileIconList(&holder));
         for (int i = 1; i <= 20; ++i)
             list.AddItem(QString("FILE%1").arg(i), "Text", "", Picture());
         return list;
     }},
    {"combo list's list",
     [](QWidget& holder, const QString& folder) -> PictureList& {
         auto* combo = new ComboList(&holder);
         combo->setliston(true);
         combo->Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(200)));
         combo->show(); // as a page shows it before filling it
         QFile file(folder + "/list.cmb");
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         for (int i = 1; i <= 20; ++i)
             file.write(QString("Entry %1##qk##x\r\n").arg(i).toUtf8());
         // Closing flushes the buffered rows to disk; gocombo opens the file by name and would
         // otherwise find it incomplete.
         file.close();
         combo->gocombo(file.fileName());
         // The inner list belongs to the combo list, which in turn belongs to holder.
         return combo->pictureList();
     }},
};

TEST(ListWheelTest, EveryListScrollsByTheDesktopsLinesPerNotch) {
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GE(lines, 1);
    for (const ListKind& kind : kinds) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // A process-wide setting: it is saved here and restored at the end of each round, before
        // the temporary folder is removed.
        const QString oldFolder = PathResolver::applicationFolder();
        PathResolver::setApplicationFolder(folder.path());
        QWidget holder;
        holder.resize(300, 300);
        holder.show();
        PictureList& list = kind.make(holder, folder.path());
        // Brings the scroll bar up to date with the rows, so that it is visible and has its range
        // before the wheel is turned.
        list.gotbar();
        // 20 rows less the 5 that fit: the last position still fills the box.
        ASSERT_EQ(list.scrollMaximum(), 15) << kind.name;
        ASSERT_TRUE(list.scrollBar().isVisible()) << kind.name;

        turnWheel(list, -120);
        EXPECT_EQ(list.scrollPosition(), lines) << kind.name;
        EXPECT_EQ(list.scrollBar().Value(), lines) << kind.name << ": the bar follows";
        turnWheel(list, 60);
        // With 3 lines per notch, the first half moves 3 / 2 = 1 row, from 3 to 2. The second half
        // must then move 2 rows to reach 0, so the part lost to rounding has to be carried over to
        // the next event.
        EXPECT_EQ(list.scrollPosition(), lines - lines / 2) << kind.name << ": half a notch";
        turnWheel(list, 60);
        EXPECT_EQ(list.scrollPosition(), 0) << kind.name;
        turnWheel(list, 120);
        EXPECT_EQ(list.scrollPosition(), 0) << kind.name << ": the top stays";
        // The bar leaves the wheel to its list, so a wheel turned over the bar scrolls the list.
        const QPointF onBar(list.scrollBar().width() / 2.0, list.scrollBar().height() / 2.0);
        QWheelEvent overBar(onBar, list.scrollBar().mapToGlobal(onBar), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list.scrollBar(), &overBar);
        EXPECT_FALSE(overBar.isAccepted()) << kind.name;
        // The end stays the end.
        for (int i = 0; i < 20; ++i)
            turnWheel(list, -120);
        // Twenty notches of at least one line each ask for 20 rows or more, beyond the 15 there
        // are, so whatever the desktop setting the position has to stop at the maximum.
        EXPECT_EQ(list.scrollPosition(), 15) << kind.name;
        EXPECT_EQ(list.scrollBar().Value(), 15) << kind.name;
        PathResolver::setApplicationFolder(oldFolder);
    }
}

} // namespace
} // namespace korvane
