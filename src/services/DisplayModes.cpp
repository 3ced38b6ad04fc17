/*
 * Finds the primary output and its modes by parsing xrandr's text listing, and switches modes by
 * running the same program with an output name and a size. The listing isn't cached: current,
 * offers and apply each run a new query, so they see the state of that moment and block the caller
 * while the program runs. Callers reach a backend through instance, which prefers an installed
 * replacement to the built-in one.
 */
#include "services/DisplayModes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korvane {

namespace {

// Not owned, so an installed backend must stay alive until install replaces it or clears it with
// nullptr.
DisplayModes* g_installed = nullptr;

// Runs xrandr with the given arguments; empty output when there is no X display or no xrandr.
QString runXrandr(const QStringList& arguments, bool* ok = nullptr) {
    if (ok != nullptr) *ok = false;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (program.isEmpty()) return {};
    QProcess process;
    process.start(program, arguments);
    // A program that fails to start also lands here, and `ok` stays false. A run longer than five
    // seconds is killed and its output dropped.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (ok != nullptr)
        *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

DisplayModes::~DisplayModes() = default;

DisplayModes& DisplayModes::instance() {
    static XrandrDisplayModes real;
    return g_installed != nullptr ? *g_installed : static_cast<DisplayModes&>(real);
}

void DisplayModes::install(DisplayModes* modes) {
    g_installed = modes;
}

std::optional<XrandrDisplayModes::Output> XrandrDisplayModes::primaryOutput() {
    const QString text = runXrandr({QStringLiteral("--current")});
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression outputLine(QStringLiteral("^(\\S+) connected( primary)?"));
    static const QRegularExpression modeLine(QStringLiteral("^\\s+(\\d+)x(\\d+)i?\\s+(.*)$"));
    std::optional<Output> first;
    std::optional<Output> primary;
    // Points into `first` or `primary`, whichever is collecting mode lines; null makes the loop
    // skip them, as for a second connected output that isn't primary.
    Output* reading = nullptr;
    Output candidate;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        const auto output = outputLine.match(line);
        if (output.hasMatch()) {
            Output next;
            next.name = output.captured(1);
            if (!output.captured(2).isEmpty()) {
                primary = next;
                reading = &*primary;
            } else if (!first) {
                first = next;
                reading = &*first;
            } else {
                reading = nullptr;
            }
            continue;
        }
        // An unindented line that names no connected output ends the current block, so modes
        // listed below it aren't credited to the previous output.
        if (!line.startsWith(u' ') && !line.startsWith(u'\t')) {
            reading = nullptr;
            continue;
        }
        const auto mode = modeLine.match(line);
        // The line `   1920x1080     60.00*+` adds 1920x1080, and the asterisk among its rates
        // makes it the current mode.
        if (reading != nullptr && mode.hasMatch()) {
            const QSize size(mode.captured(1).toInt(), mode.captured(2).toInt());
            reading->modes.append(size);
            if (mode.captured(3).contains(u'*')) reading->current = size;
        }
    }
    return primary ? primary : first;
}

std::optional<QSize> XrandrDisplayModes::current() {
    const auto output = primaryOutput();
    return output ? output->current : std::nullopt;
}

bool XrandrDisplayModes::offers(QSize mode) {
    const auto output = primaryOutput();
    return output && output->modes.contains(mode);
}

bool XrandrDisplayModes::apply(QSize mode) {
    const auto output = primaryOutput();
    if (!output || !output->modes.contains(mode)) return false;
    bool ok = false;
    runXrandr({QStringLiteral("--output"), output->name, QStringLiteral("--mode"),
               QStringLiteral("%1x%2").arg(mode.width()).arg(mode.height())},
              &ok);
    return ok;
}

} // namespace korvane
