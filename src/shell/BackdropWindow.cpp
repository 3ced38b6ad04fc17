/*
 * Builds a borderless window holding a picture and a title drawn twice, and sends its mouse events
 * to touch(). That one method lowers the window and resets the main window's state, so the
 * handlers ignore button and position. The main window is held by reference and must outlive this
 * one.
 */
#include "shell/BackdropWindow.h"

namespace korvane {

namespace {

void titleLook(Label& label, int32_t colour) {
    label.setBackStyle(0);
    label.setForeColor(colour);
    // The label's own font is changed and handed back, so attributes not set here keep their
    // values.
    StdFont font = label.Font();
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(27.75f);
    font.setBold(true);
    label.setFont(font);
}

} // namespace

BackdropWindow::BackdropWindow(Form& mainWindow) : m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("BackdropWindow"));
    setBorderStyle(0);
    setBackColor(int32_t(0x80000001)); // the desktop's colour
    picture = new Image(this);
    picture->setName(QStringLiteral("l"));
    // The shadow first, so that the title is drawn over it.
    titleShadow = new Label(this);
    titleShadow->setName(QStringLiteral("Label2"));
    titleLook(*titleShadow, 0);
    titleShadow->Move(390, 180, 13000, 1500);
    title = new Label(this);
    title->setName(QStringLiteral("Label1"));
    titleLook(*title, 0xFFFFFF);
    // The shadow stands 50 units right of and below the title: 390 - 340 and 180 - 130.
    title->Move(340, 130, 13000, 1500);

    picture->events().Click = [this] { onPictureClick(); };
    picture->events().MouseMove = [this](int b, int s, float x, float y) {
        onPictureMouseMove(b, s, x, y);
    };
    title->events().MouseMove = [this](int b, int s, float x, float y) {
        onTitleMouseMove(b, s, x, y);
    };
}

void BackdropWindow::setTitle(const QString& caption) {
    title->setCaption(caption);
    // No change handler is attached to the title, so a caption set directly on it would leave the
    // shadow with the old text.
    onTitleChange();
}

void BackdropWindow::centrePicture() {
    // Must run again after the window or picture changes size.
    picture->Move(Width() / 2 - picture->Width() / 2, Height() / 2 - picture->Height() / 2);
}

void BackdropWindow::onTitleChange() {
    titleShadow->setCaption(title->Caption());
}

void BackdropWindow::touch() {
    lower();
    m_mainWindow.setWindowState(0);
}

void BackdropWindow::Form_Click() {
    touch();
}

void BackdropWindow::Form_MouseMove(int, int, float, float) {
    touch();
}

void BackdropWindow::onPictureClick() {
    touch();
}

void BackdropWindow::onPictureMouseMove(int, int, float, float) {
    touch();
}

void BackdropWindow::onTitleMouseMove(int, int, float, float) {
    touch();
}

} // namespace korvane
