#include "shell/AboutWindow.h"

#include "shell/CentredPicture.h"
#include "toolkit/Twips.h"

#include <QPushButton>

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
    message->Move(120, 120, 4455, 2535);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(Twips::toPixels(3240), Twips::toPixels(2820), Twips::toPixels(1335),
                          Twips::toPixels(495));
    connect(okButton, &QPushButton::clicked, this, [this] { onOkClick(); });
}

void AboutWindow::Form_Load() {
    CentredPicture::centreOnScreen(*this);
}

void AboutWindow::onOkClick() {
    Unload();
}

} // namespace korvane
