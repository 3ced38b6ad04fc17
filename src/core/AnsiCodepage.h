#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace korvane {

// The "system ANSI code page" of the project's single-byte text files (page files, lists,
// variables, member names). It is a setting of the platform: windows-1252 unless the environment
// variable KORVANE_CODEPAGE names another (such as windows-1256). Bytes become text here and text
// becomes bytes here, nowhere else.
class AnsiCodepage {
  public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);
    // The code page's name as the converter knows it.
    static QByteArray name();
    // Reads the environment again (tests change it).
    static void reload();
};

} // namespace korvane
