#include "shell/PageObjectEvents.h"

#include "core/PathResolver.h"
#include "shell/AboutWindow.h"
#include "shell/MainWindow.h"
#include "shell/ObjectTag.h"
#include "toolkit/PictureLoader.h"

#include <QPointer>

namespace korvane {

namespace {

const QString kPinMarker = QStringLiteral("%#pin#%");

// An object that its own actions unloaded (a page change) is gone for the steps after them.
bool stillThere(const QPointer<Control>& object) {
    return object && !object->isUnloading();
}

} // namespace

PageObjectEvents::PageObjectEvents(MainWindow& window) : m_window(window) {
    window.Label1.onClick([this](int i) { Label1_Click(i); });
    window.Label1.onMouseMove(
        [this](int i, int b, int s, float x, float y) { Label1_MouseMove(i, b, s, x, y); });
    window.pic.onClick([this](int i) { pic_Click(i); });
    window.pic.onMouseMove(
        [this](int i, int b, int s, float x, float y) { pic_MouseMove(i, b, s, x, y); });
    window.o.onMouseDown(
        [this](int i, int b, int s, float x, float y) { o_MouseDown(i, b, s, x, y); });
    window.o.onMouseUp([this](int i, int b, int s, float x, float y) { o_MouseUp(i, b, s, x, y); });
}

PageObjectEvents::~PageObjectEvents() {
    m_window.Label1.onClick({});
    m_window.Label1.onMouseMove({});
    m_window.pic.onClick({});
    m_window.pic.onMouseMove({});
    m_window.o.onMouseDown({});
    m_window.o.onMouseUp({});
}

void PageObjectEvents::runDirectly(const QString& script) {
    // The actions are taken apart before the first runs: an action that builds another page
    // replaces the object whose Tag this was.
    for (QString action : ObjectTag::actions(script))
        m_window.ExecuteTag(action);
}

void PageObjectEvents::hoverSound() {
    if (!m_window.hoverSoundPlayed) m_window.sound(QStringLiteral("cross"));
    m_window.hoverSoundPlayed = true;
}

bool PageObjectEvents::pinTestPasses(int Index) const {
    // A page need not have a label of the object's index; without one there is no pin.
    const Label* label = m_window.Label1(Index);
    return label == nullptr || label->Tag() != kPinMarker;
}

void PageObjectEvents::showHoverPicture(int Index, const QString& suffix) {
    const QString path = m_window.pat.Text() + QStringLiteral("data\\") + m_window.page.Text() +
                         u'P' + QString::number(Index) + suffix + QStringLiteral(".pic");
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path)))
        m_window.gr->setPicture(*picture);
    m_window.gr->setVisibleValue(true);
}

void PageObjectEvents::showStatus(const QString& tip) {
    m_window.Label3->setCaption(tip);
    if (!tip.isEmpty()) m_window.lab();
}

void PageObjectEvents::copyTooltip(const Control* object) {
    m_window.aboutWindow().Label1->setCaption(object->ToolTipText());
}

void PageObjectEvents::Label1_Click(int Index) {
    QPointer<Control> label = m_window.Label1(Index);
    if (!label) return;
    const QString tag = label->Tag();
    if (tag.isEmpty() || tag == kPinMarker) {
        label->setMousePointer(0);
        return;
    }
    m_window.sound(QStringLiteral("enter"));
    runDirectly(ObjectTag::clickScript(tag));
    if (stillThere(label)) copyTooltip(label);
}

void PageObjectEvents::Label1_MouseMove(int Index, int Button, int, float, float) {
    QPointer<Control> label = m_window.Label1(Index);
    if (!label) return;
    const QString tag = label->Tag();
    if (!tag.isEmpty() && tag != kPinMarker) {
        hoverSound();
    } else {
        label->setMousePointer(0);
        // A label without actions is a handle to drag the window by.
        if (Button == 1) m_window.startWindowDrag();
    }
    showStatus(label->ToolTipText());
    showHoverPicture(Index, QStringLiteral("lgr"));
    if (tag.isEmpty() || m_window.labelHoverDone) return;
    const QString hover = ObjectTag::hoverScript(tag);
    if (hover.isEmpty()) return;
    m_window.sound(QStringLiteral("enter"));
    runDirectly(hover);
    m_window.labelHoverDone = true;
}

void PageObjectEvents::pic_Click(int Index) {
    const Image* picture = m_window.pic(Index);
    if (picture == nullptr) return;
    const QString tag = picture->Tag();
    if (!tag.isEmpty() && pinTestPasses(Index)) m_window.sound(QStringLiteral("enter"));
    runDirectly(tag);
}

void PageObjectEvents::pic_MouseMove(int Index, int, int, float, float) {
    Image* picture = m_window.pic(Index);
    if (picture == nullptr) return;
    if (!picture->Tag().isEmpty())
        hoverSound();
    else
        picture->setMousePointer(0);
    showHoverPicture(Index, QStringLiteral("grpic"));
}

void PageObjectEvents::o_MouseDown(int Index, int, int, float, float) {
    if (OptionButton* option = m_window.o(Index)) option->setValue(false);
}

void PageObjectEvents::o_MouseUp(int Index, int, int, float, float) {
    OptionButton* element = m_window.o(Index);
    if (element == nullptr) return;
    QPointer<Control> option = element;
    element->setValue(true);
    m_window.sound(QStringLiteral("enter"));
    runDirectly(element->Tag());
    if (stillThere(option)) copyTooltip(option);
}

} // namespace korvane
