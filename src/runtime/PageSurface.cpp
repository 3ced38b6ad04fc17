#include "runtime/PageWindow.h"

namespace korvane {

namespace {

// Element 0 of an array: a hidden template with the design-time settings of its kind.
template <class T> T* templateElement(QWidget* parent, const QString& name) {
    T* element = new T(parent);
    element->setName(name);
    element->hide();
    return element;
}

Label* labelTemplate(QWidget* parent) {
    Label* label = templateElement<Label>(parent, QStringLiteral("Label1"));
    label->setBackStyle(0);
    label->setBackColor(0xFFFFFF);
    label->setForeColor(0);
    StdFont font = label->Font();
    font.setName(QStringLiteral("Arial"));
    font.setSize(9.75f);
    font.setCharset(178);
    label->setFont(font);
    label->setWordWrap(true);
    label->setMousePointer(99);
    return label;
}

OptionButton* optionTemplate(QWidget* parent) {
    OptionButton* option = templateElement<OptionButton>(parent, QStringLiteral("o"));
    option->setCaption(QStringLiteral("Option1"));
    return option;
}

Image* imageTemplate(QWidget* parent) {
    Image* image = templateElement<Image>(parent, QStringLiteral("pic"));
    image->setMousePointer(99);
    return image;
}

} // namespace

PageWindow::PageWindow(QWidget* parent)
    : Form(parent), Label1(labelTemplate(this)), pic(imageTemplate(this)), o(optionTemplate(this)),
      Picture2(templateElement<PictureBox>(this, QStringLiteral("Picture2"))),
      File(templateElement<FileListBox>(this, QStringLiteral("File"))) {
    Label3 = fixedControl<Label>(QStringLiteral("Label3"));
    Label2 = fixedControl<Label>(QStringLiteral("Label2"));
    gr = fixedControl<Image>(QStringLiteral("gr"));
    gr->setStretch(true);
    Imagexxx = fixedControl<Image>(QStringLiteral("Imagexxx"));
    Picture9 = fixedControl<PictureBox>(QStringLiteral("Picture9"));
    Picture5 = fixedControl<PictureBox>(QStringLiteral("Picture5"));
    Picture8 = fixedControl<PictureBox>(QStringLiteral("Picture8"));
    Shape1 = fixedControl<Shape>(QStringLiteral("Shape1"));
    Option1 = fixedControl<OptionButton>(QStringLiteral("Option1"));
    l = fixedControl<FileListBox>(QStringLiteral("l"));
    l->setPattern(QStringLiteral("*.mp3;*.wma;*.wav;*.mid"));
    File1 = fixedControl<FileListBox>(QStringLiteral("File1"));

    page.setText(QStringLiteral("1"));
    Text1.setText(QStringLiteral("Text1"));
    de.setText(QStringLiteral("1"));
    frma.setText(QStringLiteral("0"));
    pos.setText(QStringLiteral("0"));
    Timer3.setInterval(400);
    Timer6.setInterval(10);
}

PageWindow::~PageWindow() = default;

template <class T> T* PageWindow::fixedControl(const QString& name, bool visible) {
    T* control = new T(this);
    control->setName(name);
    control->setVisible(visible);
    return control;
}

void PageWindow::ExecuteTag(QString& /*StringToExe*/) {}

QString PageWindow::changeVer(const QString& txt) const {
    return variables.changeVer(txt).value_or(txt);
}

QString PageWindow::changeVerfromString(QString& txt) const {
    return variables.changeVerfromString(txt);
}

bool PageWindow::chk_fnt(const QString& name) const {
    const QString wanted = name.toLower();
    for (const QString& font : fntlst.items()) {
        if (font.toLower() == wanted) return true;
    }
    return false;
}

const std::vector<const char16_t*>& PageWindow::clearingOrder() {
    static const std::vector<const char16_t*> order = {
        u"txt",       u"Command1", u"bsGradientLabel1", u"Label1",    u"aap",
        u"thumb",     u"ficons",   u"WMPlayer",         u"combobx1",  u"slideshow",
        u"gif",       u"o",        u"Shaper1",          u"imageover", u"pic",
        u"metrodes1", u"Macbt",    u"Picture2",         u"picture3",  u"File",
        u"lnk",       u"web",      u"Scroll1",          u"rt",
    };
    return order;
}

AnyControlArray* PageWindow::controlArray(const QString& name) {
    if (name == u"Label1") return &Label1;
    if (name == u"pic") return &pic;
    if (name == u"o") return &o;
    if (name == u"Picture2") return &Picture2;
    if (name == u"File") return &File;
    return nullptr;
}

} // namespace korvane
