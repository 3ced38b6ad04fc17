#include "core/AnsiCodepage.h"

#include "core/LargeBuffer.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>

namespace korvane {

namespace {

QByteArray chosenName() {
    QByteArray name = qgetenv("KORVANE_CODEPAGE").trimmed();
    if (name.isEmpty()) return QByteArrayLiteral("windows-1252");
    // An unknown name must not make every project file unreadable.
    if (!QStringDecoder(name.constData()).isValid()) return QByteArrayLiteral("windows-1252");
    return name;
}

// Most code pages the projects use are single-byte: their bytes map one to one onto characters,
// so decoding is a table lookup instead of a converter made for every text.
std::optional<std::array<char16_t, 256>> singleByteTable(const QByteArray& name) {
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QStringDecoder decoder(name.constData());
    const QString text = decoder.decode(all);
    if (text.size() != 256) return std::nullopt;
    std::array<char16_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = text[i].unicode();
    return table;
}

struct State {
    QMutex mutex;
    QByteArray name = chosenName();
    std::optional<std::array<char16_t, 256>> table = singleByteTable(name);
};

State& state() {
    static State s;
    return s;
}

} // namespace

QByteArray AnsiCodepage::name() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.name;
}

void AnsiCodepage::reload() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.name = chosenName();
    s.table = singleByteTable(s.name);
}

QString AnsiCodepage::decode(QByteArrayView bytes) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.table) {
        QString text = LargeBuffer::text(bytes.size());
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = (*s.table)[uint8_t(bytes[i])];
        return text;
    }
    const QByteArray codec = s.name;
    lock.unlock();
    // Each text is decoded whole: a character whose first byte ends it is not kept back for a
    // later call but decoded as a broken character, as it is where a line end follows it.
    QStringDecoder decoder(codec.constData());
    QString text = decoder.decode(bytes);
    const QString rest = decoder.decode(QByteArrayView("\n"));
    if (rest.size() > 1) text += QStringView(rest).chopped(1);
    return text;
}

QByteArray AnsiCodepage::encode(QStringView text) {
    const QByteArray codec = name();
    QStringEncoder encoder(codec.constData());
    return encoder.encode(text);
}

} // namespace korvane
