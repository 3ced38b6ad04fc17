#include "controls/media/PlayTimeText.h"

namespace korvane {

QString PlayTimeText::format(int32_t seconds) {
    // 64 bits, so the lowest 32-bit value has a magnitude too.
    const qint64 magnitude = seconds < 0 ? -qint64(seconds) : qint64(seconds);
    const qint64 minutes = magnitude / 60;
    return QString(seconds < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1:%2")
               .arg(minutes, 2, 10, QChar('0'))
               .arg(magnitude % 60, 2, 10, QChar('0'));
}

} // namespace korvane
