#pragma once

#include "toolkit/ControlArray.h"
#include "toolkit/Label.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace korvane {

// The live texts of a page's labels: a label whose caption is a placeholder ("##showtime##",
// "##showday##", "##WindowsVersion##", "##UserName##", "##Organization##", "##Processorname##",
// "##playertime##") or whose tooltip is a marker ("The time now", "The Day is", "Player time")
// shows current information. The time, date and movie position are written again on every
// tick; the registry placeholders are replaced once.
namespace LiveText {

using RegistryReader = std::function<QString(const QString& fullValuePath)>;

// Whether the label shows a live text: its caption is a placeholder or its tooltip a marker.
bool isLive(const Label& label);
// One tick of one label.
void refreshLabel(Label& label, const RegistryReader& readRegistry, int playerSeconds,
                  const QDateTime& now);
// One tick over every label of the page (element 0, the template, excepted).
void refresh(ControlArray<Label>& labels, const RegistryReader& readRegistry, int playerSeconds,
             const QDateTime& now = QDateTime::currentDateTime());
// The page movie's position in whole seconds as a label shows it, as a player's clock reads
// (00:03, 01:05); a position below 0 shows 00:00.
QString playerTime(int seconds);

} // namespace LiveText
} // namespace korvane
