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
    Label1 = new Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->Move(120, 120, 4455, 2535);
    chameleonButton1 = new QPushButton(QStringLiteral("OK"), this);
    chameleonButton1->setGeometry(Twips::toPixels(3240), Twips::toPixels(2820),
                                  Twips::toPixels(1335), Twips::toPixels(495));
    connect(chameleonButton1, &QPushButton::clicked, this, [this] { chameleonButton1_Click(); });
}

void AboutWindow::Form_Load() {
    CentredPicture::centreOnScreen(*this);
}

void AboutWindow::chameleonButton1_Click() {
    Unload();
}

} // namespace korvane
