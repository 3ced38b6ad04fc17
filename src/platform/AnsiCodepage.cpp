/*
 * Converts between bytes and text with one codec name shared by the whole program. The name comes
 * from KORVANE_CODEPAGE, or is windows-1252 when that is empty or unknown, and a mutex guards it.
 */
#include "platform/AnsiCodepage.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

namespace korvane {

namespace {

QByteArray chosenName()
{
    QByteArray name = qgetenv("KORVANE_CODEPAGE").trimmed();
    if (name.isEmpty())
        return QByteArrayLiteral("windows-1252");
    // An unknown name must not make every project file unreadable.
    if (!QStringDecoder(name.constData()).isValid())
        return QByteArrayLiteral("windows-1252");
    return name;
}

struct State {
    QMutex mutex;
    QByteArray name = chosenName();
};

// Made at first use, which is when the environment is first read; later changes to it count only
// after reload().
State& state()
{
    static State s;
    return s;
}

} // namespace

QByteArray AnsiCodepage::name()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.name;
}

void AnsiCodepage::reload()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.name = chosenName();
}

// Each call starts a fresh decoder, so a multi-byte character must not be split between calls.
QString AnsiCodepage::decode(QByteArrayView bytes)
{
    const QByteArray codec = name();
    QStringDecoder decoder(codec.constData());
    return decoder.decode(bytes);
}

QByteArray AnsiCodepage::encode(QStringView text)
{
    const QByteArray codec = name();
    QStringEncoder encoder(codec.constData());
    return encoder.encode(text);
}

} // namespace korvane
