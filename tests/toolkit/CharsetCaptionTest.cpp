#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"

#include "core/AnsiCodepage.h"

#include <QImage>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

template <class Control> QImage shot(const QString& caption, int16_t charset) {
    Form form;
    auto* control = new Control(&form);
    control->setGeometry(0, 0, 160, 24);
    control->setFontCharset(charset);
    control->setCaption(caption);
    return control->grab().toImage();
}

} // namespace

// A caption whose font names Cyrillic shows the Cyrillic letters its bytes stand for, exactly as
// the same letters read in their own code page show.
TEST(CharsetCaption, LabelsAndOptionButtonsShowTheirCharacterSet) {
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
    const QString meant = QStringLiteral("Привет мир");
    QStringEncoder cyrillic("windows-1251");
    const QByteArray bytes = cyrillic.encode(meant);
    const QString read = AnsiCodepage::decode(bytes);
    ASSERT_NE(read, meant);
    EXPECT_EQ(shot<Label>(read, 204), shot<Label>(meant, 0));
    EXPECT_NE(shot<Label>(read, 0), shot<Label>(meant, 0));
    EXPECT_EQ(shot<OptionButton>(read, 204), shot<OptionButton>(meant, 0));
}
