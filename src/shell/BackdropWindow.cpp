#include "shell/BackdropWindow.h"

namespace korvane {

namespace {

void titleLook(Label& label, int32_t colour) {
    label.setBackStyle(0);
    label.setForeColor(colour);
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
    l = new Image(this);
    l->setName(QStringLiteral("l"));
    // The shadow first, so that the title is drawn over it.
    Label2 = new Label(this);
    Label2->setName(QStringLiteral("Label2"));
    titleLook(*Label2, 0);
    Label2->Move(390, 180, 13000, 1500);
    Label1 = new Label(this);
    Label1->setName(QStringLiteral("Label1"));
    titleLook(*Label1, 0xFFFFFF);
    Label1->Move(340, 130, 13000, 1500);

    l->events().Click = [this] { l_Click(); };
    l->events().MouseMove = [this](int b, int s, float x, float y) { l_MouseMove(b, s, x, y); };
    Label1->events().MouseMove = [this](int b, int s, float x, float y) {
        Label1_MouseMove(b, s, x, y);
    };
}

void BackdropWindow::setTitle(const QString& caption) {
    Label1->setCaption(caption);
    Label1_Change();
}

void BackdropWindow::centrePicture() {
    l->Move(Width() / 2 - l->Width() / 2, Height() / 2 - l->Height() / 2);
}

void BackdropWindow::Label1_Change() {
    Label2->setCaption(Label1->Caption());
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

void BackdropWindow::l_Click() {
    touch();
}

void BackdropWindow::l_MouseMove(int, int, float, float) {
    touch();
}

void BackdropWindow::Label1_MouseMove(int, int, float, float) {
    touch();
}

} // namespace korvane
