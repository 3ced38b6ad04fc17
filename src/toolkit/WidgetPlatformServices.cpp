#include "toolkit/WidgetPlatformServices.h"

#include "toolkit/DeferredInput.h"
#include "toolkit/MessageBoxWidth.h"
#include "toolkit/ShownText.h"
#include "toolkit/WaveSound.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace korvane {

namespace {

// The buttons of a style number's low three bits, left to right; the default-button bits of the
// style (256, 512) count in this order.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsOf(int style) {
    using B = QMessageBox;
    switch (style & 7) {
    case MsgBox::OkCancel:
        return {{B::Ok, MsgBox::Ok}, {B::Cancel, MsgBox::Cancel}};
    case MsgBox::AbortRetryIgnore:
        return {{B::Abort, MsgBox::Abort}, {B::Retry, MsgBox::Retry}, {B::Ignore, MsgBox::Ignore}};
    case MsgBox::YesNoCancel:
        return {{B::Yes, MsgBox::Yes}, {B::No, MsgBox::No}, {B::Cancel, MsgBox::Cancel}};
    case MsgBox::YesNo:
        return {{B::Yes, MsgBox::Yes}, {B::No, MsgBox::No}};
    case MsgBox::RetryCancel:
        return {{B::Retry, MsgBox::Retry}, {B::Cancel, MsgBox::Cancel}};
    default:
        return {{B::Ok, MsgBox::Ok}};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case MsgBox::Critical:
        return QMessageBox::Critical;
    case MsgBox::Question:
        return QMessageBox::Question;
    case MsgBox::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int WidgetPlatformServices::messageBox(const QString& prompt, int style, const QString& title) {
    // A window that holds the mouse would keep the pointer from the box's buttons.
    if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
    const auto buttons = buttonsOf(style);
    QMessageBox box(iconOf(style), ShownText::line(title.isEmpty() ? applicationTitle() : title),
                    ShownText::screenful(prompt));
    MessageBoxWidth::fitCaption(box);
    for (const auto& button : buttons)
        box.addButton(button.first);
    // 256 and 512 choose the second and third button as the default.
    const size_t defaultIndex = size_t((style >> 8) & 3);
    if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].first);
    // A message box asks for an answer: only a box with a Cancel button or a single OK button
    // can be dismissed, and Escape then gives that answer.
    for (const auto& button : buttons) {
        if (button.second == MsgBox::Cancel || buttons.size() == 1)
            box.setEscapeButton(button.first);
    }
    if ((style & 4096) != 0) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    {
        // The caller waits for the answer: the user's input reaches the windows at once.
        const DeferredInput::UserWait answering;
        box.exec();
    }
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& button : buttons) {
        if (clicked != nullptr && clicked == box.button(button.first)) return button.second;
    }
    return buttons.size() == 1 ? MsgBox::Ok : MsgBox::Cancel;
}

void WidgetPlatformServices::doEvents() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WidgetPlatformServices::endProcess(int exitCode) {
    // End stops at once: nothing after it may run, so the event loop is not given another
    // turn. Nor do the destructors of static objects run: they would wait for every picture
    // still queued for the worker threads (seconds for a large gallery), with the windows gone,
    // and destroy what those workers are still using. The display server and the system take
    // back the windows, files and connections; what the program saves is written when saved.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void WidgetPlatformServices::playSound(const QString& nativePath) {
    WaveSound::play(nativePath);
}

void WidgetPlatformServices::prepareSound(const QString& nativePath) {
    WaveSound::prepare(nativePath);
}

void WidgetPlatformServices::install() {
    static WidgetPlatformServices services;
    PlatformServices::install(&services);
}

} // namespace korvane
