/*
 * Turns placeholder captions into current values, one pass over the labels per call. No list of
 * live labels is kept: the label's own caption and tooltip carry the state. Time, date and player
 * labels receive a marker tooltip on their first pass, which identifies them once the placeholder
 * is overwritten. Registry labels receive no marker, so they drop out after one replacement.
 */
#include "shell/LiveText.h"

#include "controls/media/PlayTimeText.h"
#include "core/DateTimeText.h"

#include <algorithm>
#include <iterator>

namespace korvane::LiveText {

namespace {

// Ends in a backslash so that a value name can be appended directly.
const QString kCurrentVersion =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\");

// Writing the text the label already shows would only repaint it a thousand times a second.
void setCaption(Label& label, const QString& caption) {
    if (label.Caption() != caption) label.setCaption(caption);
}

void setToolTip(Label& label, const QString& tip) {
    if (label.ToolTipText() != tip) label.setToolTipText(tip);
}

} // namespace

bool isLive(const Label& label) {
    static const QString placeholders[] = {
        QStringLiteral("##showtime##"),       QStringLiteral("##showday##"),
        QStringLiteral("##WindowsVersion##"), QStringLiteral("##UserName##"),
        QStringLiteral("##Organization##"),   QStringLiteral("##Processorname##"),
        QStringLiteral("##playertime##")};
    const QString& tip = label.ToolTipText();
    // The markers are tested first because a label already refreshed no longer shows its
    // placeholder.
    if (tip == u"The time now" || tip == u"The Day is" || tip == u"Player time") return true;
    const QString& caption = label.Caption();
    // The prefix test spares ordinary captions the search. The match is on the whole caption and
    // case-sensitive, so "##showtime## h" is not live.
    return caption.startsWith(u"##") && std::find(std::begin(placeholders), std::end(placeholders),
                                                  caption) != std::end(placeholders);
}

void refreshLabel(Label& label, const RegistryReader& readRegistry, int playerSeconds,
                  const QDateTime& now) {
    // Each test sees what the tests before it wrote.
    if (label.ToolTipText() == u"The time now" || label.Caption() == u"##showtime##") {
        // With this tooltip and the caption "##showday##", the time replaces the caption here and
        // the date test below no longer matches.
        setCaption(label, DateTimeText::time(now.time()));
        setToolTip(label, QStringLiteral("The time now"));
    }
    if (label.ToolTipText() == u"The Day is" || label.Caption() == u"##showday##") {
        setCaption(label, DateTimeText::shortDate(now.date()));
        setToolTip(label, QStringLiteral("The Day is"));
    }
    // From here on only the caption decides. An empty registry answer still replaces the
    // placeholder, so the value is not asked for again on the next tick.
    if (label.Caption() == u"##WindowsVersion##") {
        // The two spaces stay even when the second value is empty.
        setCaption(label, readRegistry(kCurrentVersion + QStringLiteral("ProductName")) +
                              QStringLiteral("  ") +
                              readRegistry(kCurrentVersion + QStringLiteral("CSDVersion")));
    }
    if (label.Caption() == u"##UserName##")
        setCaption(label, readRegistry(kCurrentVersion + QStringLiteral("RegisteredOwner")));
    if (label.Caption() == u"##Organization##")
        setCaption(label, readRegistry(kCurrentVersion + QStringLiteral("RegisteredOrganization")));
    if (label.Caption() == u"##Processorname##") {
        setCaption(label,
                   readRegistry(QStringLiteral("HKEY_LOCAL_"
                                               "MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralPr"
                                               "ocessor\\0\\Processornamestring")));
    }
    if (label.ToolTipText() == u"Player time" || label.Caption() == u"##playertime##") {
        setCaption(label, playerTime(playerSeconds));
        setToolTip(label, QStringLiteral("Player time"));
    }
}

void refresh(ControlArray<Label>& labels, const RegistryReader& readRegistry, int playerSeconds,
             const QDateTime& now) {
    for (const int index : labels.indices()) {
        // Skipped so that the template keeps its caption and tooltip.
        if (index == 0) continue;
        if (Label* label = labels(index)) refreshLabel(*label, readRegistry, playerSeconds, now);
    }
}

QString playerTime(int seconds) {
    // The clamp comes before formatting, so -5 is formatted as 0.
    return PlayTimeText::format(std::max(seconds, 0));
}

} // namespace korvane::LiveText
