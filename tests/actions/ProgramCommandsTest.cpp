/*
 * Checks the commands that reach outside the window: opening addresses and files, starting
 * programs, copying, downloading, registering components and writing an autostart entry. A
 * recording launcher stands in for the platform services, so starts, openings and boxes end up in
 * its lists. Relative names resolve against the disc folder, and the Temp macro points to the tmp
 * folder, both inside a temporary home where copies and downloads write real files. The lists grow
 * through a test, so a step either clears them or counts on top of what earlier steps left.
 */
#include "actions/ActionInterpreter.h"
#include "core/PathResolver.h"
#include "runtime/PageSurface.h"
#include "services/DesktopEntry.h"
#include "services/FolderMacro.h"
#include "services/SpecialFolders.h"
#include "services/TempRegistryHome.h"
#include "support/EventWatch.h"
#include "support/MediaFixtures.h"
#include "support/ui/RecordingHost.h"
#include "toolkit/DeferredInput.h"
#include "windows/DownloadWindow.h"
#include "windows/LoopbackHttpServer.h"
#include "windows/RecordingLauncher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>

using namespace korvane;
using namespace korvane::test;

namespace {

// Compared with the headline of the download window, so it has to match that text to the letter;
// as long as both are equal, the download counts as still running.
const QString kDownloadWaitText = QStringLiteral("Please wait download in progress .....");

class ProgramCommandsTest : public TempRegistryHomeTest {
  protected:
    void SetUp() override {
        // The base goes first, since home and env, used below, come from it.
        TempRegistryHomeTest::SetUp();
        // The launcher is a member of the test and dies with it, so the services it replaces are
        // kept and put back in TearDown.
        m_previous = PlatformServices::install(&launcher);
        disc = home.file(QStringLiteral("disc"));
        QDir().mkpath(disc + QStringLiteral("/Data"));
        // As the runtime writes it: the folder and a "\".
        host.window.appFolder.setText(PathResolver::joinFolder(disc, QString()));
        temp = home.file(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        // Decides what the Temp macro resolves to; the download test points it elsewhere midway.
        env.set("TMP", QFile::encodeName(temp));
    }
    void TearDown() override {
        PlatformServices::install(m_previous);
        TempRegistryHomeTest::TearDown();
    }
    void run(const QString& action) {
        QString text = action;
        actions.runAction(text);
    }
    QStringList boxTitles() const { return launcher.titles(); }

    RecordingLauncher launcher;
    RecordingHost host;
    ActionInterpreter actions{host};
    QString disc;
    QString temp;

  private:
    PlatformServices* m_previous = nullptr;
};

} // namespace

TEST_F(ProgramCommandsTest, FolderMacrosReadTheSpecialFoldersExactly) {
    EXPECT_EQ(FolderMacro::resolve("[Temp]"), temp);
    EXPECT_EQ(FolderMacro::resolve("[Desktop]"), SpecialFolders().Desktop());
    EXPECT_EQ(FolderMacro::resolve("[Download]"), SpecialFolders().download());
    // Rules out that the comparison with the desktop folder holds just because both sides are
    // empty.
    EXPECT_FALSE(FolderMacro::resolve("[Desktop]").isEmpty());
    for (const char* other : {"[desktop]", "[Fixed Path]", "Desktop", ""})
        EXPECT_EQ(FolderMacro::resolve(other), "") << other;
}

TEST_F(ProgramCommandsTest, AddressesMailAndDocumentsGoToTheOpener) {
    // Of the two files named below only page.html exists, and it lies in Data, where the URL
    // command finds it. The missing readme.txt resolves to the disc folder itself.
    QFile page(disc + "/Data/page.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    run("URL***Sepa***https://example.org/a?b=1");
    run("URL***Sepa***page.html");
    run("URL***Sepa***readme.txt");
    run("EML***Sepa***someone@example.org");
    run("URL");
    run("EML***Sepa***");
    // Six actions but four openings: the last two carry no address.
    ASSERT_EQ(launcher.opened.size(), 4u);
    EXPECT_EQ(launcher.opened[0], QUrl("https://example.org/a?b=1"));
    EXPECT_EQ(launcher.opened[1], QUrl::fromLocalFile(disc + "/Data/page.html"));
    EXPECT_EQ(launcher.opened[2], QUrl::fromLocalFile(disc + "/readme.txt"));
    EXPECT_EQ(launcher.opened[3], QUrl("mailto:someone@example.org"));
}

struct ExeCase {
    const char* name;
    // Up to four fields split by the qk mark: the program, its parameters, what the window does
    // after the start, and a 1 for a start as administrator.
    QString argument;
    QString program; // "" = nothing started
    QStringList arguments;
    bool elevated;
};

TEST_F(ProgramCommandsTest, ExeForms) {
    const QString root = disc + u'/';
    // Backslashes in a program name become slashes, while a network path among the parameters
    // keeps its own. CDROOT is replaced only if the parameters begin with it, but then at each
    // place: a later one after --out= is filled in too, whereas in "x %CDROOT%" it stays as
    // written.
    const std::vector<ExeCase> cases = {
        {"plain", "bin\\tool**qk**-a b", root + "bin/tool", {"-a", "b"}, false},
        {"plain without fields", "tool", root + "tool", {}, false},
        {"fixed path",
         "[Fixed Path]##fixed##/usr/bin/prog**qk****qk**x",
         "/usr/bin/prog",
         {},
         false},
        {"folder macro", "[Temp]##fixed##run.sh**qk**1", temp + "/run.sh", {"1"}, false},
        {"marker in capitals", "[Fixed Path]##FIXED##/usr/bin/prog", "", {}, false},
        {"network path kept",
         "tool**qk**\\\\server\\share",
         root + "tool",
         {"\\\\server\\share"},
         false},
        {"cd root", "tool**qk**%CDROOT%\\docs", root + "tool", {root + "docs"}, false},
        {"cd root paths use this system's separators",
         "tool**qk**%CDROOT%\\Data\\made-by-exe --out=%CDROOT%\\x\\y.txt %CDROOT%",
         root + "tool",
         {root + "Data/made-by-exe", "--out=" + root + "x/y.txt", root},
         false},
        {"cd root later stays", "tool**qk**x %CDROOT%", root + "tool", {"x", "%CDROOT%"}, false},
        {"administrator", "tool**qk**p**qk**n**qk**1", root + "tool", {"p"}, true},
        {"three fields", "tool**qk**p**qk**n", root + "tool", {"p"}, false},
        {"missing pack", "UPX#none.pck#UPX#a.exe**qk**", "", {}, false},
    };
    for (const ExeCase& c : cases) {
        launcher.started.clear();
        run("EXE***Sepa***" + c.argument);
        // For these rows an empty list is the whole result; the checks below need an entry to
        // read.
        if (c.program.isEmpty()) {
            EXPECT_TRUE(launcher.started.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(launcher.started.size(), 1u) << c.name;
        EXPECT_EQ(launcher.started[0].program, c.program) << c.name;
        EXPECT_EQ(launcher.started[0].arguments, c.arguments) << c.name;
        EXPECT_EQ(launcher.started[0].elevated, c.elevated) << c.name;
    }
}

TEST_F(ProgramCommandsTest, ExeAfterRunModes) {
    host.window.show();
    // Two marks in a row leave the parameters empty, so m lands in the third field and minimizes
    // the window. The e further down asks for the exit.
    run("EXE***Sepa***tool**qk****qk**m");
    EXPECT_TRUE(host.window.isMinimized());
    run("EXE***Sepa***tool**qk****qk**e");
    EXPECT_EQ(host.exitWindowShown, 0) << "the exit waits for the program to take over";
    // The action has already returned, so events must be handled here before the exit can happen.
    EXPECT_TRUE(test::waitUntil([&] { return host.exitWindowShown == 1; }))
        << "the normal exit, which empties the extraction folder";
    EXPECT_EQ(host.programEnded, 0);
}

// The moment given to the started program lets the user's input reach the windows, also when
// the action runs inside a page's build.
TEST_F(ProgramCommandsTest, ExeLetsInputThroughWhileTheProgramTakesOver) {
    host.window.show();
    // The handle is null until the native window has been created, so the window has to be shown
    // before this.
    QWindow& handle = *host.window.windowHandle();
    bool pressed = false;
    const EventWatch watch(handle, [&](const QEvent& event) {
        pressed = pressed || event.type() == QEvent::MouseButtonPress;
    });
    const DeferredInput::Scope build;
    // Posted and not sent: the press waits in the queue and arrives only if the action itself
    // handles events while it runs. Nothing else does so before the check. The queue owns the
    // event from here on.
    QCoreApplication::postEvent(&handle, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                         QPointF(5, 5), Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    run("EXE***Sepa***tool");
    EXPECT_TRUE(pressed);
}

TEST_F(ProgramCommandsTest, VariablesCannotAddFieldsToGuardedCommands) {
    // Let through, this value would add a parameter, the exit mode and a start as administrator to
    // an action that names just a program. The whole action is refused, with a box that shows the
    // mark.
    host.window.variableList.AddItem("prog#ver#tool**qk**--evil**qk**e**qk**1");
    host.window.variableList.AddItem("plain#ver#tool");
    run("EXE***Sepa***<var>prog</var>");
    EXPECT_TRUE(launcher.started.empty());
    ASSERT_EQ(launcher.boxes.size(), 1u);
    EXPECT_TRUE(launcher.boxes[0].prompt.contains("**qk**"));
    // The same mark is accepted when it stands in the action itself and the variable brings plain
    // text.
    run("EXE***Sepa***<var>plain</var>**qk**-v");
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].arguments, QStringList{"-v"});

    // Each value carries a different marker: a separator, a condition, a path mark and a pack
    // mark. A variable may bring a condition into ver, but here the action must open nothing.
    for (const char* value : {"x***Sepa***y", "x***IF***y", "a##fixed##b", "UPX#p#UPX#m"}) {
        host.window.variableList.Clear();
        host.window.variableList.AddItem(QStringLiteral("v#ver#") + value);
        run("doscmd***Sepa***notes<var>v</var>");
        EXPECT_TRUE(launcher.opened.empty()) << value;
    }
    home.write("disc/notes**qk**.txt", "n");
    run("doscmd***Sepa***notes**qk**.txt");
    EXPECT_EQ(launcher.opened.size(), 1u) << "the author's own markers stay";
}

struct OpenFileCase {
    const char* name;
    QString argument;
    enum { Started, Opened, Nothing } effect;
    QString path; // of the started or opened file, "" for the disc's own file of that name
};

// "doscmd" opens one file: a program starts with the runtime's own arguments as a list, a
// document opens with the desktop's opener, and text that is no file's name does nothing.
TEST_F(ProgramCommandsTest, DoscmdOpensAFileAndNeverReadsACommandLine) {
    for (const char* name : {"my prog.sh", "a;b", "bin/run"}) {
        home.write(QStringLiteral("disc/") + name, "#!/bin/sh\n");
        // These files may be executed and are started; notes.txt gets no such permission here and
        // goes to the opener.
        QFile(home.file(QStringLiteral("disc/") + name))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    home.write("disc/Data/notes.txt", "n");
    // Where ls lies differs between systems, so the expected path is looked up.
    const QString ls = QStandardPaths::findExecutable("ls");
    // The argument is taken whole as one file name. That is why "a;b" starts, being a file on the
    // disc, while "ls -l" does nothing although ls alone is found.
    const std::vector<OpenFileCase> cases = {
        {"blank in the name", "my prog.sh", OpenFileCase::Started, ""},
        {"shell characters are part of the name", "a;b", OpenFileCase::Started, ""},
        {"a path in the disc", "bin\\run", OpenFileCase::Started, "bin/run"},
        {"a document", "Data\\notes.txt", OpenFileCase::Opened, "Data/notes.txt"},
        {"a program on the search path", "ls", OpenFileCase::Started, ls},
        {"a command line is no file", "ls -l", OpenFileCase::Nothing, ""},
        {"semicolon", "a;touch pwned", OpenFileCase::Nothing, ""},
        {"command substitution", "$(touch pwned)", OpenFileCase::Nothing, ""},
        {"backticks", "`touch pwned`", OpenFileCase::Nothing, ""},
        {"no argument", "", OpenFileCase::Nothing, ""},
    };
    const QString root = disc + u'/';
    for (const OpenFileCase& c : cases) {
        launcher.started.clear();
        launcher.opened.clear();
        run("doscmd***Sepa***" + c.argument);
        // An absolute path, as for ls, stands as it is. Others lie under the disc folder: bin/run
        // becomes disc/bin/run, and with an empty path the argument itself is used, as in disc/my
        // prog.sh.
        const QString path =
            c.path.startsWith(u'/') ? c.path : root + (c.path.isEmpty() ? c.argument : c.path);
        switch (c.effect) {
        case OpenFileCase::Started:
            ASSERT_EQ(launcher.started.size(), 1u) << c.name;
            EXPECT_EQ(launcher.started[0].program, path) << c.name;
            // Entry 0 is the name of the running program, so mid(1) leaves the arguments it was
            // given.
            EXPECT_EQ(launcher.started[0].arguments, QCoreApplication::arguments().mid(1))
                << c.name;
            EXPECT_FALSE(launcher.started[0].elevated) << c.name;
            EXPECT_TRUE(launcher.opened.empty()) << c.name;
            break;
        case OpenFileCase::Opened:
            ASSERT_EQ(launcher.opened.size(), 1u) << c.name;
            EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(path)) << c.name;
            EXPECT_TRUE(launcher.started.empty()) << c.name;
            break;
        case OpenFileCase::Nothing:
            EXPECT_TRUE(launcher.started.empty()) << c.name;
            EXPECT_TRUE(launcher.opened.empty()) << c.name;
            break;
        }
    }
}

TEST_F(ProgramCommandsTest, ComponentRegistrationIsReportedAsFailed) {
    run("Activexno***Sepa***comp.ocx");
    EXPECT_TRUE(launcher.boxes.empty()) << "a silent registration says nothing";
    // The two words differ in the report: this one shows a box that names the component, and
    // neither starts a program.
    run("Activex***Sepa***comp.ocx");
    ASSERT_EQ(launcher.boxes.size(), 1u);
    EXPECT_TRUE(launcher.boxes[0].prompt.contains("comp.ocx"));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(ProgramCommandsTest, CopyToAPresetFolder) {
    home.write("disc/Data/notes.txt", "hello");
    // Asks for more than the copy: the copied file is opened, and a desktop link is made under the
    // name in the last field, Notes.
    run("copy***Sepa***Data\\notes.txt#**qk**#[Temp]#**qk**#1#**qk**#1#**qk**#1#**qk**#Notes");
    EXPECT_EQ(readFile(temp + "/notes.txt"), "hello");
    EXPECT_EQ(boxTitles(), QStringList{"Copy Completed"});
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(temp + "/notes.txt"));
    const QString link = SpecialFolders().Desktop() + "/Notes.desktop";
    EXPECT_TRUE(readFile(link).contains("URL=file://"));

    // Skip when present: nothing more happens.
    run("copy***Sepa***Data\\notes.txt#**qk**#[Temp]#**qk**#1#**qk**#1");
    // Both counts are still those of the first copy, so the skipped one added neither a box nor an
    // opening.
    EXPECT_EQ(launcher.boxes.size(), 1u);
    EXPECT_EQ(launcher.opened.size(), 1u);

    // A whole folder.
    run("copy***Sepa***Data#**qk**#[Temp]");
    // The folder keeps its name in the target, so the file lands in Data and not beside the
    // notes.txt copied before.
    EXPECT_EQ(readFile(temp + "/Data/notes.txt"), "hello");

    // An unknown folder name is no place to write: the copy fails and says so; nothing opens.
    launcher.boxes.clear();
    run("copy***Sepa***Data\\notes.txt#**qk**#[Nowhere]#**qk**#0#**qk**#1");
    EXPECT_EQ(boxTitles(), QStringList{"Copy Failed"});
    EXPECT_EQ(launcher.opened.size(), 1u);
    run("copy***Sepa***");
    // Without a source the command ends silently; the one box is that of the failed copy.
    EXPECT_EQ(launcher.boxes.size(), 1u);
}

TEST_F(ProgramCommandsTest, RunAtStartupWritesTheAutostartEntry) {
    run("runatstartup***Sepa***MyDisc");
    const QByteArray entry = readFile(DesktopEntry::autostartFolder() + "/MyDisc.desktop");
    EXPECT_TRUE(entry.contains("Type=Application"));
    // Fixes the opening quote and the folder, and leaves open which program name follows.
    EXPECT_TRUE(entry.contains("Exec=\"" + QFile::encodeName(disc) + "/"));
    // The entry has to go to the temporary home, not to the autostart folder of whoever runs the
    // test.
    EXPECT_TRUE(DesktopEntry::autostartFolder().startsWith(home.path()));
    // Used as a path, this name would lead one level up, out of the autostart folder, so that is
    // where the check looks.
    run("runatstartup***Sepa***../escape");
    EXPECT_FALSE(QFileInfo::exists(home.file("config/escape.desktop")));
}

TEST_F(ProgramCommandsTest, DownloadSkipsAPresentFileAndFetchesOtherwise) {
    LoopbackHttpServer server;
    server.route("/files/report.pdf", {200, "PDFDATA"});
    const QString address = server.url("/files/report.pdf");

    // Present: opened, nothing fetched.
    home.write("tmp/report.pdf", "old");
    // The last field, 1, asks for a file already present to be used; the blanks around it do not
    // matter.
    run("Download***Sepa***" + address + "#**qk**#[Temp]#**qk**#0#**qk**# 1 ");
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(temp + "/report.pdf"));
    EXPECT_EQ(server.requests(), 0);

    // A folder of that name is never opened: the file is fetched instead.
    QFile::remove(temp + "/report.pdf");
    QDir().mkpath(temp + "/sub/report.pdf");
    QDir().mkpath(temp + "/sub2");
    const QString subAddress = server.url("/files/report.pdf");
    // The macro is read anew for each action, so the target is now sub/report.pdf, a name already
    // taken by a folder.
    env.set("TMP", QFile::encodeName(temp + "/sub"));
    // The download cannot save over the folder: its window says so and stays open, and is
    // closed once it has said it (or, failing that, after a generous wait).
    QElapsedTimer waited;
    waited.start();
    QString outcome;
    QTimer closer;
    closer.setInterval(20);
    // The action returns only when the download window is done, so the closing is left to a timer
    // that fires while the action still waits.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* download = qobject_cast<DownloadWindow*>(w);
            if (download == nullptr || !download->isVisible()) continue;
            // Read before the window is closed, so outcome keeps the last text it showed.
            outcome = download->headline();
            // Closing during the wait text would break the download off. The time limit still ends
            // a download that hangs, so the test fails on the headline instead of never returning.
            if (outcome != kDownloadWaitText || waited.elapsed() > kEventWaitMs) download->close();
        }
    });
    closer.start();
    run("Download***Sepa***" + subAddress + "#**qk**#[Temp]#**qk**#0#**qk**#1");
    // Left running, the timer would close the window of the next download as well.
    closer.stop();
    EXPECT_EQ(outcome, "The download failed.");
    EXPECT_EQ(launcher.opened.size(), 1u);

    env.set("TMP", QFile::encodeName(temp + "/sub2"));
    // The folder sub2 is empty, so the file can be saved there. The 1 after the folder has it
    // opened once fetched, which gives the second entry.
    run("Download***Sepa***" + address + "#**qk**#[Temp]#**qk**#1");
    EXPECT_EQ(readFile(temp + "/sub2/report.pdf"), "PDFDATA");
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[1], QUrl::fromLocalFile(temp + "/sub2/report.pdf"));
}
