/*
 * Builds a fixed-size dialog with a word-wrapped label and an OK button, centres it when it loads
 * and unloads it on the click. The label gets no text here.
 */
#include "shell/AboutWindow.h"

#include "shell/CentredPicture.h"
#include "toolkit/PropertyBag.h"

namespace korvane {

namespace {
constexpr float kWidth = 4785;
constexpr float kHeight = 3855;
} // namespace

AboutWindow::AboutWindow(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    setCaption(QStringLiteral("About"));
    setBorderStyle(3);
    setWidth(kWidth);
    setHeight(kHeight);
    message = new Label(this);
    message->setName(QStringLiteral("Label1"));
    message->setWordWrap(true);
    // Label and button share a right edge: 120 + 4455 = 4575 and 3240 + 1335 = 4575.
    message->Move(120, 120, 4455, 2535);
    okButton = new WindowButton(this);
    okButton->setName(QStringLiteral("chameleonButton1"));
    okButton->ReadProperties(PropertyBag());
    okButton->Move(3240, 2820, 1335, 495);
    okButton->setCaption(QStringLiteral("OK"));
    okButton->buttonEvents().Click = [this] { onOkClick(); };
}

void AboutWindow::Form_Load() {
    CentredPicture::centreOnScreen(*this);
}

void AboutWindow::onOkClick() {
    Unload();
}

} // namespace korvane
