/*
 * Builds a fixed-size dialog of a wrapping label and an OK button; loading centres it and the
 * button unloads it.
 */
#include "shell/Form5.h"

#include "platform/forms/Twips.h"
#include "shell/PictureWindow.h"

#include <QPushButton>

namespace korvane {

namespace {
constexpr float kWidth = 4785;
constexpr float kHeight = 3855;
} // namespace

Form5::Form5(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("Form5"));
    setCaption(QStringLiteral("About"));
    setBorderStyle(3);
    setWidth(kWidth);
    setHeight(kHeight);
    Label1 = new Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->Move(120, 120, 4455, 2535);
    chameleonButton1 = new QPushButton(QStringLiteral("OK"), this);
    // QPushButton takes its geometry in pixels, while the label's Move takes twips, so each figure
    // is converted to keep one layout scale. The right edges then agree: 3240 + 1335 = 120 + 4455.
    chameleonButton1->setGeometry(Twips::toPixels(3240), Twips::toPixels(2820),
                                  Twips::toPixels(1335), Twips::toPixels(495));
    connect(chameleonButton1, &QPushButton::clicked, this, [this] { chameleonButton1_Click(); });
}

void Form5::Form_Load() {
    PictureWindow::centreOnScreen(*this);
}

void Form5::chameleonButton1_Click() {
    Unload();
}

} // namespace korvane
