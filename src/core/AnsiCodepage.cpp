#include "core/AnsiCodepage.h"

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
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = (*s.table)[uint8_t(bytes[i])];
        return text;
    }
    const QByteArray codec = s.name;
    lock.unlock();
    QStringDecoder decoder(codec.constData());
    return decoder.decode(bytes);
}

QByteArray AnsiCodepage::encode(QStringView text) {
    const QByteArray codec = name();
    QStringEncoder encoder(codec.constData());
    return encoder.encode(text);
}

} // namespace korvane
