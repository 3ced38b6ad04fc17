/*
 * Checks the commands that put text into named objects, move a combo list, open a menu from an
 * archive member, or use a text box for a search. The fixture builds a small project, registers
 * objects on two pages under the same names, and hands the window and the combo list a runner that
 * only records. Tests then compare the recorded script lines and the objects' state with what the
 * command should have caused. The search test stands apart: it sets up its own host and replaces
 * the services to catch the opened address.
 */
#include "ActionFixture.h"

#include "actions/TextCommands.h"
#include "core/ExtractionFolder.h"
#include "support/ui/PageProject.h"
#include "toolkit/ActionRunner.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

using namespace korvane;
using namespace korvane::test;

namespace {

// Takes the place of the interpreter for scripts started by a menu or combo entry: the lines are
// kept in order and not executed, so a test can compare them exactly.
class RecordingRunner : public ActionRunner {
  public:
    void runAction(const QString& action) override { ran << action; }
    QStringList ran;
};

// Keeps the address and reports success, so no browser is started.
class OpeningServices : public RecordingServices {
  public:
    bool openUrl(const QUrl& url) override {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// Page 3 holds a text box "Name", a label "Title" and a combo list "Pick"; page 4 has objects
// of the same names, which the commands must never touch.
class TextCommandsTest : public ActionFixture {
  protected:
    TextCommandsTest() {
        // One entry per line: the caption, ##qk##, then the script, whose actions are parted by
        // ***code***. Choosing "One" therefore runs two actions, a1 and a2. The member has to be
        // added before the project is built and its archive opened.
        project.member("menu.lst",
                       "One##qk##a1***code***a2\r\nTwo##qk##b\r\n\"Thr,ee\"##qk##c\r\n");
        project.build();
        window.storage.OpenProjectArchive();
        window.setActionRunner(&runner);
        window.pageNumber.setText("3");
        window.textBoxes.load(1);
        window.textBoxes.load(2);
        label(1, "old");
        label(2, "other page");
        window.comboLists.load(1);
        window.comboLists(1)->setActionRunner(&runner);
        // Each entry reads page#type#index#name. Page 4 is listed first, so a lookup that ignored
        // the page would hit box 2 instead of box 1 and the test would notice.
        directory(
            {"4#TXT#2#Name", "4#lbl#2#Title", "3#TXT#1#Name", "3#lbl#1#Title", "3#cmb#1#Pick"});
        variables({"city#ver#Aden"});
        window.textBoxes(2)->setText("untouched");
    }

    QString boxText(int index) { return window.textBoxes(index)->Text(); }

    PageProject project;
    RecordingRunner runner;
};

TEST_F(TextCommandsTest, LoadTxtAndLoadlblSetTheNamedObjectOfTheCurrentPage) {
    struct Case {
        const char* action;
        const char* text;
    };
    // The last case has no text field and empties the box; the checks after the loop rely on that.
    for (const Case& c : {Case{"loadTXT***Sepa***Name***Sepa***hello world", "hello world"},
                          Case{"loadTXT***Sepa***Name***Sepa***{var}city", "Aden"},
                          Case{"loadTXT***Sepa***Name***Sepa***see <var>city</var>",
                               "see Aden"}, // the interpreter's inline expansion
                          Case{"loadTXT***Sepa***Name", ""}}) {
        run(c.action);
        EXPECT_EQ(boxText(1), c.text) << c.action;
    }
    run("loadlbl***Sepa***Title***Sepa***{var}city");
    EXPECT_EQ(window.labels(1)->Caption(), "Aden");
    run("loadlbl***Sepa***Title");
    EXPECT_EQ(window.labels(1)->Caption(), "");

    // Other page, other type, unknown name: nothing changes.
    run("loadTXT***Sepa***Title***Sepa***x");
    run("loadTXT***Sepa***Nobody***Sepa***x");
    // Empty since the last case of the loop, so a stray "x" from either command would show here.
    EXPECT_EQ(boxText(1), "");
    EXPECT_EQ(boxText(2), "untouched");
    EXPECT_EQ(window.labels(2)->Caption(), "other page");
}

TEST_F(TextCommandsTest, LoadcomboMovesTheSelectionAndRunsTheEntrysScriptOnce) {
    QTemporaryDir folder;
    const QString path = folder.filePath("1.cmb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A##qk##a1***code***a2\r\nB##qk##b\r\nC##qk##c\r\n");
    // Closing writes out the buffered text before the combo list reads the file.
    file.close();
    window.comboLists(1)->gocombo(path);

    struct Case {
        const char* move;
        int current;
        QStringList ran;
    };
    // Each case starts from the selection the previous one left, so their order matters. "Next
    // Item" on the last entry stays at 2 and runs nothing: a script runs when the selection moves,
    // not whenever the command is given.
    for (const Case& c : {Case{"First Item", 0, {"a1", "a2"}}, Case{"Next Item", 1, {"b"}},
                          Case{"Last Item", 2, {"c"}}, Case{"Next Item", 2, {}},
                          Case{"next item", 2, {}}, Case{"Previous Item", 1, {"b"}}}) {
        runner.ran.clear();
        run(QString("loadcombo***Sepa***Pick***Sepa***") + c.move);
        EXPECT_EQ(window.comboLists(1)->currentEntry(), c.current) << c.move;
        EXPECT_EQ(runner.ran, c.ran) << c.move;
    }
}

TEST_F(TextCommandsTest, MnuloadShowsTheMembersMenuRunsTheChoiceAndRemovesTheCopy) {
    // The menu is answered as a user would, once it is open: the first item is made current and
    // Enter pressed.
    QStringList captions;
    // The results are checked as soon as run returns, so the answer has to arrive while run is
    // still waiting on the open menu. The timer is therefore started beforehand.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Not open yet: the timer keeps running and tries again at the next tick.
        if (menu == nullptr) return;
        // Stopped before Enter is sent, so that a later tick cannot collect the captions twice.
        answer.stop();
        for (const QAction* item : menu->actions())
            captions << item->text();
        menu->setActiveAction(menu->actions().at(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    answer.start(10);
    run("mnuload***Sepa***menu.lst");
    answer.stop();
    EXPECT_EQ(captions, (QStringList{"One", "Two", "Thr,ee"}));
    EXPECT_EQ(runner.ran, (QStringList{"a1", "a2"}));
    EXPECT_FALSE(QDir(ExtractionFolder::path()).exists("menu.lst"));

    // A member the archive lacks shows no menu.
    runner.ran.clear();
    bool menuShown = false;
    QTimer::singleShot(50, [&menuShown] {
        // If a menu did open, closing it lets run return, and the check below then reports it.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    run("mnuload***Sepa***absent.lst");
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(runner.ran.isEmpty());
}

TEST(TextCommandsSearchTest, LoadTxt2goAndLoadTxt2webUseTheBoxText) {
    OpeningServices services;
    // Declared after the recorder it installs, so it is destroyed first.
    ScopedServices installed(services);
    RecordingHost host;
    ActionInterpreter actions{host};
    PageSurface& window = host.window;
    window.pageNumber.setText("1");
    window.textBoxes.load(1);
    window.textBoxes(1)->setText("two words");
    // Starts locked, as otherwise the unlock check at the end would prove nothing.
    window.textBoxes(1)->setLocked(true);
    window.objectDirectory.AddItem("1#TXT#1#Query");

    QString search = "loadTXT2go***Sepa***Query";
    actions.runAction(search);
    ASSERT_EQ(services.opened.size(), 1);
    // The expected address also passes through QUrl, so the space is written the same way on both
    // sides.
    EXPECT_EQ(services.opened.front(),
              QUrl(QString(TextCommands::kSearchAddress) + "two words").toString());

    // Without a web view of that name the box is still unlocked.
    QString send = "loadTXT2WEB***Sepa***Query***Sepa***Browser";
    actions.runAction(send);
    EXPECT_FALSE(window.textBoxes(1)->Locked());
}

} // namespace
