/*
 * Checks the two conversions between text as the system code page misread it and text as a font's
 * character set shows it. The asShown call turns the misread text into the readable one and
 * asWritten goes the other way, so together they form a round trip. The results depend on the
 * system code page, which is shared by the whole process, so each test sets it up before
 * converting.
 */
#include "core/CharsetText.h"

#include "core/AnsiCodepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// The text as a page file written in `codepage` reads in the system code page (windows-1252).
QString misread(const QString& text, const char* codepage) {
    QStringEncoder encoder(codepage);
    const QByteArray bytes = encoder.encode(text);
    return AnsiCodepage::decode(bytes);
}

} // namespace

TEST(CharsetText, CaptionsAreReadAgainInTheirCharacterSetsCodePage) {
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
    const struct {
        int charset;
        const char* codepage;
        QString text;
    } cases[] = {
        {204, "windows-1251", QStringLiteral("Привет мир")},
        {178, "windows-1256", QStringLiteral("مرحبا")},
        {161, "windows-1253", QStringLiteral("Γειά σου")},
        {162, "windows-1254", QStringLiteral("Merhaba dünya ğış")},
        {177, "windows-1255", QStringLiteral("שלום")},
        {186, "windows-1257", QStringLiteral("Labas ąčę")},
        {238, "windows-1250", QStringLiteral("Dobrý den řč")},
        {222, "windows-874", QStringLiteral("สวัสดี")},
        {128, "Shift_JIS", QStringLiteral("こんにちは")},
        {129, "windows-949", QStringLiteral("안녕하세요")},
        {134, "GBK", QStringLiteral("你好")},
        {136, "Big5", QStringLiteral("你好")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        // A converter missing on the system is recorded as a failure by name, and the loop goes on
        // so that the other sets are still tested.
        if (!QStringDecoder(c.codepage).isValid()) {
            ADD_FAILURE() << "this system cannot convert " << c.codepage;
            continue;
        }
        EXPECT_EQ(CharsetText::asShown(misread(c.text, c.codepage), c.charset), c.text);
        // What a field of that set shows, or what is typed into it, is the page's text again.
        EXPECT_EQ(CharsetText::asWritten(c.text, c.charset), misread(c.text, c.codepage));
    }
}

TEST(CharsetText, DefaultSetsAndUnknownSetsLeaveTheTextAlone) {
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
    // This is "Привет мир" in windows-1251 bytes read as windows-1252. Set 204 would change it, so
    // an unwanted conversion cannot go unnoticed.
    const QString text = QStringLiteral("Ïðèâåò ìèð");
    for (int charset : {0, 1, 2, 77, 255, -1}) {
        EXPECT_EQ(CharsetText::asShown(text, charset), text) << charset;
        EXPECT_EQ(CharsetText::asWritten(text, charset), text) << charset;
    }
}

TEST(CharsetText, TheSystemsOwnCodePageNeedsNoSecondReading) {
    qputenv("KORVANE_CODEPAGE", "windows-1251");
    AnsiCodepage::reload();
    // The text was already decoded with windows-1251, so set 204 names the same code page and
    // reading it a second time must change nothing.
    EXPECT_EQ(CharsetText::asShown(QStringLiteral("Привет"), 204), QStringLiteral("Привет"));
    // Goes back to the default, or later tests in the process would run under windows-1251.
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
}
