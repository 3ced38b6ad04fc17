#include "runtime/TextListTemplates.h"

namespace korvane::TextListTemplates {

namespace {

template <class T> T* hidden(QWidget* parent, const QString& name) {
    T* element = new T(parent);
    element->setName(name);
    element->hide();
    return element;
}

// Arial 8.25 points with the Arabic character set, the font the text templates start from.
void arialFont(Control& control) {
    StdFont font = control.Font();
    font.setName(QStringLiteral("Arial"));
    font.setSize(8.25f);
    font.setCharset(178);
    control.setFont(font);
}

} // namespace

StyledTextBox* textBox(QWidget* parent) {
    return hidden<StyledTextBox>(parent, QStringLiteral("txt"));
}

LinkLabel* link(QWidget* parent) {
    LinkLabel* link = hidden<LinkLabel>(parent, QStringLiteral("lnk"));
    // The template's address names nothing; the label never opens it.
    link->seturl(QStringLiteral("c"));
    arialFont(*link);
    return link;
}

GradientLabel* gradientLabel(QWidget* parent) {
    GradientLabel* label = hidden<GradientLabel>(parent, QStringLiteral("bsGradientLabel1"));
    arialFont(*label);
    label->setCaptionAlignment(1);
    label->setTextShadow(true);
    return label;
}

ScrollingText* scrollingText(QWidget* parent) {
    return hidden<ScrollingText>(parent, QStringLiteral("Scroll1"));
}

RichTextView* richText(QWidget* parent) {
    return hidden<RichTextView>(parent, QStringLiteral("rt"));
}

ComboList* comboList(QWidget* parent) {
    ComboList* list = hidden<ComboList>(parent, QStringLiteral("combobx1"));
    list->setStoredEnabled(true);
    list->setTextn(QString());
    list->setliston(false);
    arialFont(*list);
    return list;
}

FileIconList* fileIcons(QWidget* parent) {
    return hidden<FileIconList>(parent, QStringLiteral("ficons"));
}

} // namespace korvane::TextListTemplates
