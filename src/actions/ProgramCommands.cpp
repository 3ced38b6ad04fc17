#include "actions/ProgramCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "actions/WindowCommands.h"
#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "runtime/ActionHost.h"
#include "runtime/PageSurface.h"
#include "services/DesktopEntry.h"
#include "services/DownloadFileName.h"
#include "services/FolderMacro.h"
#include "services/ShellFile.h"
#include "services/SpecialFolders.h"
#include "toolkit/DeferredInput.h"
#include "windows/CopyWindow.h"
#include "windows/DownloadWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace korvane::ProgramCommands {

namespace {

const QString kItemSeparator = QStringLiteral("#**qk**#");
const QString kProgramSeparator = QStringLiteral("**qk**");
const QString kFixedMarker = QStringLiteral("##fixed##");
const QString kPackMarker = QStringLiteral("UPX#");
const QString kCdRoot = QStringLiteral("%CDROOT%");
// Long enough for a started program to take over before the runtime closes.
constexpr int kExitAfterRunMs = 120;

PlatformServices& services() {
    return PlatformServices::current();
}

QString fieldOf(const QStringList& fields, int n) {
    return n < fields.size() ? fields[n] : QString();
}

// A folder of this machine joined with a name given in the project's form.
QString inFolder(const QString& folder, const QString& name) {
    return PathResolver::resolve(PathResolver::joinFolder(folder, name));
}

// The application folder as the copy names it: no trailing separator unless it is the root.
QString applicationFolderItself(const PageSurface& window) {
    QString folder = window.appFolder.Text();
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

// An argument holding the disc-folder marker: from the marker on it is a path of the disc, written
// with this system's separators as the runtime's own file names are (a Windows "\\" would be part
// of a file name here). Splitting into arguments comes first, so a disc folder with a blank in
// its name stays one argument.
QString withDiscPath(const QString& argument, const QString& appFolder) {
    const qsizetype marker = argument.indexOf(kCdRoot);
    if (marker < 0) return argument;
    const QString rest = argument.mid(marker + kCdRoot.size());
    return argument.left(marker) + PathResolver::resolve(PathResolver::joinFolder(appFolder, rest));
}

void openLocalFile(const QString& path) {
    services().openUrl(QUrl::fromLocalFile(path));
}

QPointer<CopyWindow>& chooserCopyWindow() {
    static QPointer<CopyWindow> window;
    return window;
}

} // namespace

void openAddress(ActionInterpreter& self, const TagAction& action) {
    const QString target = action.argument();
    if (target.isEmpty()) return;
    // A scheme of two letters or more ("http:", "mailto:"); one letter is a drive ("C:\...").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) {
        services().openUrl(QUrl(target));
        return;
    }
    const QString appFolder = self.window().appFolder.Text();
    const QString inData = inFolder(appFolder + QStringLiteral("Data"), target);
    const QString path =
        QFileInfo::exists(inData) ? inData : PathResolver::resolve(appFolder + target);
    openLocalFile(path);
}

void writeMail(ActionInterpreter& /*self*/, const TagAction& action) {
    const QString address = action.argument();
    if (address.isEmpty()) return;
    services().openUrl(QUrl(QStringLiteral("mailto:") + address));
}

void runCommand(ActionInterpreter& self, const TagAction& action) {
    const QString name = action.argument();
    if (name.isEmpty()) return;
    // The argument names one file, never a command line: no shell reads it, so ";", "$( )" and
    // backticks in it (also from a variable) are only characters of a name.
    const QString path = ShellFile::locate(name, self.window().appFolder.Text());
    if (path.isEmpty()) return;
    ShellFile::open(path, QCoreApplication::arguments().mid(1));
}

void registerComponent(ActionInterpreter& /*self*/, const TagAction& action) {
    if (action.argument().isEmpty()) return;
    services().messageBox(QStringLiteral("The component \"%1\" could not be registered: this "
                                         "system has no component registry.")
                              .arg(action.argument()),
                          MsgBox::OkOnly | MsgBox::Critical, QStringLiteral("Register Component"));
}

void registerComponentSilently(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    // A silent registration reports nothing, also when it fails.
}

void copyFiles(ActionInterpreter& self, const TagAction& action) {
    const QString argument = action.argument();
    if (argument.isEmpty()) return;
    const QStringList fields = argument.split(kItemSeparator);
    const QString source = fieldOf(fields, 0);
    const QString target = fieldOf(fields, 1);
    const QString appFolder = applicationFolderItself(self.window());
    const QString sourcePath =
        source.size() < 2 ? appFolder
                          : PathResolver::resolve(PathResolver::joinFolder(appFolder, source));

    if (target == u"[Custom]") {
        QPointer<CopyWindow>& window = chooserCopyWindow();
        if (!window) {
            window = new CopyWindow(&self.window());
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
        window->setSource(sourcePath);
        window->show();
        window->raise();
        return;
    }

    const QString folder = FolderMacro::resolve(target);
    const QString copiedName = QFileInfo(sourcePath).fileName();
    const QString destination = folder.isEmpty() ? QString() : inFolder(folder, copiedName);
    if (fieldOf(fields, 2) == u"1" && !destination.isEmpty() && QFileInfo::exists(destination))
        return;

    FileCopyJob::Outcome outcome;
    {
        CopyWindow window(&self.window());
        outcome = window.copyhdd(sourcePath, folder);
    }
    // The copied item is opened and linked only when it arrived.
    if (outcome != FileCopyJob::Outcome::Completed || destination.isEmpty()) return;
    if (fieldOf(fields, 3) == u"1") openLocalFile(destination);
    if (fieldOf(fields, 4) == u"1" && fields.size() > 5)
        DesktopEntry::writeLink(SpecialFolders().Desktop(), fields[5], destination);
}

void download(ActionInterpreter& self, const TagAction& action) {
    const QStringList fields = action.argument().split(kItemSeparator);
    DownloadWindow window(&self.window());
    window.setAddress(fieldOf(fields, 0));
    window.setFolder(FolderMacro::resolve(fieldOf(fields, 1)));
    if (fields.size() > 2) window.setOpenWhenDone(fields[2]);

    const auto skip = fields.size() > 3 ? conv::toDouble(fields[3]) : std::nullopt;
    if (skip && *skip == 1) {
        // The same safe name the download would save under; only a file is ever opened.
        const QFileInfo present(
            QDir(window.targetFolder()).filePath(DownloadFileName::fromAddress(window.address())));
        if (present.isFile()) {
            openLocalFile(present.filePath());
            return;
        }
    }
    window.runModal();
}

void runProgram(ActionInterpreter& self, const TagAction& action) {
    const QString a = action.argument();
    if (a.isEmpty()) return;
    PageSurface& window = self.window();
    const QStringList fields = a.split(kProgramSeparator);
    const QString appFolder = window.appFolder.Text();

    QString program;
    if (a.contains(kFixedMarker, Qt::CaseInsensitive)) {
        const qsizetype marker = a.indexOf(kFixedMarker);
        if (marker >= 0) {
            const QString folder = FolderMacro::resolve(a.left(marker));
            QString path = a.mid(marker + kFixedMarker.size());
            path.truncate(path.indexOf(kProgramSeparator) < 0 ? path.size()
                                                              : path.indexOf(kProgramSeparator));
            program = folder.isEmpty() ? PathResolver::resolve(path) : inFolder(folder, path);
        }
    } else if (a.startsWith(kPackMarker)) {
        program = window.storage.extractPackReference(fields.front());
    } else if (!fields.front().isEmpty()) {
        program = PathResolver::resolve(appFolder + fields.front());
    }

    const bool elevated =
        a.contains(kProgramSeparator, Qt::CaseInsensitive) && fieldOf(fields, 3) == u"1";
    const QString parameters = fieldOf(fields, 1);
    QStringList arguments = QProcess::splitCommand(parameters);
    if (parameters.startsWith(kCdRoot)) {
        for (QString& argument : arguments)
            argument = withDiscPath(argument, appFolder);
    }
    // Other backslashes stay as written: a network path keeps its leading "\\".
    if (!program.isEmpty()) services().startProgram(program, arguments, QString(), elevated);
    {
        // The program is given a moment to take over; the user's input meanwhile reaches the
        // windows at once.
        const DeferredInput::UserWait started;
        services().doEvents();
    }

    const QString mode = fieldOf(fields, 2);
    if (mode == u"m") {
        window.setWindowState(1);
    } else if (mode == u"e") {
        // The normal exit, so the extracted members are removed before the program ends.
        ActionInterpreter* interpreter = &self;
        QTimer::singleShot(kExitAfterRunMs, &window,
                           [interpreter] { WindowCommands::exitSequence(*interpreter); });
    } else if (mode == u"h") {
        WindowCommands::hideToTray(self, action);
    }
}

} // namespace korvane::ProgramCommands
