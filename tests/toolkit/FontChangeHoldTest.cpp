#include "toolkit/FontChangeHold.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Label.h"

#include <QApplication>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Counts the font changes that reach labels other than the one it leaves out.
class FontChanges : public QObject {
  public:
    explicit FontChanges(const QObject* leftOut = nullptr) : m_leftOut(leftOut) {
        qApp->installEventFilter(this);
    }
    ~FontChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange && watched != m_leftOut &&
            qobject_cast<Label*>(watched) != nullptr)
            ++count;
        return false;
    }

  private:
    const QObject* m_leftOut;
};

void setFontParts(Label& label) {
    label.setFontName("DejaVu Sans");
    label.setFontSize(14);
    label.setFontBold(true);
    label.setFontItalic(true);
    label.setFontUnderline(true);
    label.setFontCharset(0);
}

QImage drawn(QWidget& widget) {
    return widget.grab().toImage();
}

// A label whose font parts are set under a hold takes them as one font, and shows and measures
// the same as a label that takes them one by one; holds nest.
TEST(FontChangeHoldTest, PartsSetUnderAHoldReachTheWidgetAsOneFont) {
    const struct {
        bool autoSize;
        bool wordWrap;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        QWidget form;
        Label plain(&form);
        Label held(&form);
        for (Label* label : {&plain, &held}) {
            label->Move(0, 0, 1500, 300);
            label->setAutoSize(c.autoSize);
            label->setWordWrap(c.wordWrap);
            label->setCaption("Ag &label text");
        }
        setFontParts(plain);
        FontChanges changes;
        {
            const FontChangeHold outer(held);
            {
                const FontChangeHold inner(held);
                setFontParts(held);
            }
            EXPECT_EQ(changes.count, 0) << "inside the outer hold";
            EXPECT_FLOAT_EQ(held.FontSize(), 14) << "the control's font is current";
        }
        EXPECT_EQ(changes.count, 1) << c.autoSize;
        EXPECT_EQ(held.font(), plain.font()) << c.autoSize;
        EXPECT_EQ(held.size(), plain.size()) << c.autoSize;
        EXPECT_EQ(drawn(held), drawn(plain)) << c.autoSize;
    }
}

// A new element takes its template's font in one change and draws the same as its template.
TEST(FontChangeHoldTest, ALoadedElementTakesItsTemplatesFontInOneChange) {
    QWidget form;
    auto* templ = new Label(&form);
    templ->setCaption("Ag &label text");
    templ->Move(0, 0, 1500, 300);
    templ->setAutoSize(true);
    setFontParts(*templ);
    templ->setForeColor(0xFF);
    ControlArray<Label> labels(templ);
    FontChanges changes(templ);
    ASSERT_TRUE(labels.load(1));
    EXPECT_EQ(changes.count, 1);
    Label* element = labels(1);
    EXPECT_EQ(element->Font(), templ->Font());
    EXPECT_EQ(element->font(), templ->font());
    EXPECT_EQ(element->size(), templ->size());
    EXPECT_EQ(drawn(*element), drawn(*templ));
}

} // namespace
} // namespace korvane
