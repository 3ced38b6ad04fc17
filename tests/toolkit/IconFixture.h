#pragma once

// Small icon and cursor files built in the tests: one 32-bit entry of one colour.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace korvane::test {

inline void appendLe(QByteArray& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// An .ico (or, with cursor, a .cur with the hot spot) of size x size pixels of one ARGB colour.
inline QByteArray solidIconFile(int size, uint32_t argb, bool cursor = false, int hotX = 0,
                                int hotY = 0) {
    const int maskRow = ((size + 31) / 32) * 4;
    const uint32_t dataSize = uint32_t(40 + size * size * 4 + maskRow * size);
    QByteArray file;
    appendLe(file, 0, 2);
    appendLe(file, cursor ? 2 : 1, 2);
    appendLe(file, 1, 2);
    file.append(char(size));
    file.append(char(size));
    file.append(char(0));
    file.append(char(0));
    appendLe(file, cursor ? uint32_t(hotX) : 1, 2);
    appendLe(file, cursor ? uint32_t(hotY) : 32, 2);
    appendLe(file, dataSize, 4);
    appendLe(file, 22, 4);
    appendLe(file, 40, 4);
    appendLe(file, uint32_t(size), 4);
    appendLe(file, uint32_t(size * 2), 4);
    appendLe(file, 1, 2);
    appendLe(file, 32, 2);
    appendLe(file, 0, 4);
    appendLe(file, uint32_t(size * size * 4 + maskRow * size), 4);
    appendLe(file, 0, 4);
    appendLe(file, 0, 4);
    appendLe(file, 0, 4);
    appendLe(file, 0, 4);
    for (int i = 0; i < size * size; ++i)
        appendLe(file, argb, 4);
    file.append(QByteArray(maskRow * size, '\0'));
    return file;
}

} // namespace korvane::test
