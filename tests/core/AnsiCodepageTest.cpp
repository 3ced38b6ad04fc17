#include "core/AnsiCodepage.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(AnsiCodepage, DefaultIsWindows1252AndTheEnvironmentChoosesAnother) {
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
    EXPECT_EQ(AnsiCodepage::name(), "windows-1252");
    EXPECT_EQ(AnsiCodepage::decode("\x80\xe9\x41"), QString::fromUtf8("€éA"));
    EXPECT_EQ(AnsiCodepage::encode(QString::fromUtf8("€é")), QByteArray("\x80\xe9"));

    qputenv("KORVANE_CODEPAGE", "windows-1256");
    AnsiCodepage::reload();
    EXPECT_EQ(AnsiCodepage::decode("\xc7"), QString::fromUtf8("ا"));

    // In a code page of two-byte characters, a first byte that ends the text is a broken
    // character, shown as such, never left out.
    qputenv("KORVANE_CODEPAGE", "Shift_JIS");
    AnsiCodepage::reload();
    EXPECT_EQ(AnsiCodepage::decode("\x83\x79\x83"),
              AnsiCodepage::decode("\x83\x79\x83\n").chopped(1));
    EXPECT_EQ(AnsiCodepage::decode("\x83\x79\x83").size(), 2);

    qputenv("KORVANE_CODEPAGE", "no-such-codepage");
    AnsiCodepage::reload();
    EXPECT_EQ(AnsiCodepage::name(), "windows-1252") << "an unknown name falls back";

    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
}
