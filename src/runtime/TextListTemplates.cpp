#include "runtime/TextListTemplates.h"

#include "runtime/TemplateElement.h"
#include "runtime/TemplateFont.h"
#include "toolkit/PropertyBag.h"

namespace korvane::TextListTemplates {

namespace {

// Arial 8.25 points, the font the text templates start from; most of them with the Arabic
// character set.
void arialFont(Control& control, std::optional<int16_t> charset = 178) {
    setTemplateFont(control, QStringLiteral("Arial"), 8.25f, charset);
}

} // namespace

StyledTextBox* textBox(QWidget* parent) {
    StyledTextBox* box = hiddenNamedControl<StyledTextBox>(parent, QStringLiteral("txt"));
    // The boxes write in the window text colour and in plain Arial until a page sets them.
    arialFont(*box, std::nullopt);
    box->setForeColor(int32_t(0x80000008));
    return box;
}

LinkLabel* link(QWidget* parent) {
    LinkLabel* link = hiddenNamedControl<LinkLabel>(parent, QStringLiteral("lnk"));
    // The template's address names nothing; the label never opens it.
    link->seturl(QStringLiteral("c"));
    arialFont(*link);
    return link;
}

GradientLabel* gradientLabel(QWidget* parent) {
    GradientLabel* label =
        hiddenNamedControl<GradientLabel>(parent, QStringLiteral("bsGradientLabel1"));
    arialFont(*label);
    label->setCaptionAlignment(1);
    label->setTextShadow(true);
    return label;
}

ScrollingText* scrollingText(QWidget* parent) {
    return hiddenNamedControl<ScrollingText>(parent, QStringLiteral("Scroll1"));
}

RichTextView* richText(QWidget* parent) {
    return hiddenNamedControl<RichTextView>(parent, QStringLiteral("rt"));
}

ComboList* comboList(QWidget* parent) {
    ComboList* list = hiddenNamedControl<ComboList>(parent, QStringLiteral("combobx1"));
    list->setStoredEnabled(true);
    list->setTextn(QString());
    list->setliston(false);
    arialFont(*list);
    return list;
}

FileIconList* fileIcons(QWidget* parent) {
    FileIconList* icons = hiddenNamedControl<FileIconList>(parent, QStringLiteral("ficons"));
    // The file lists start from their stored settings, and reading stored settings makes every
    // second row white: a page that gives no row colours shows white stripes on the window
    // background.
    PropertyBag stored;
    stored.WriteProperty("BackColor", int32_t(0x80000005), 0xFFFFFF);
    stored.WriteProperty("FontName", QStringLiteral("Arial"), QString());
    stored.WriteProperty("FontSize", 8.25f, 0.0f);
    stored.WriteProperty("FontCharset", 178, 0);
    icons->readProperties(stored);
    return icons;
}

} // namespace korvane::TextListTemplates
