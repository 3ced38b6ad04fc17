/*
 * Turns clicks and mouse moves on labels, pictures and option buttons into Tag scripts, sounds and
 * hover feedback. Each handler looks its control up by index, gives up when there is none, and
 * hands script text to runDirectly, which may replace the page and the control with it. The hover
 * flags belong to the whole window: moves over objects set them and only onWindowMouseMove clears
 * them, so one hover lasts until the pointer reaches the background.
 */
#include "shell/PageObjectEvents.h"

#include "actions/TagAction.h"
#include "core/PathResolver.h"
#include "runtime/TagScript.h"
#include "shell/AboutWindow.h"
#include "shell/MainWindow.h"
#include "shell/ObjectTag.h"
#include "shell/PageMediaPlaceholders.h"
#include "toolkit/PictureLoader.h"

#include <QPointer>

namespace korvane {

namespace {

// An object that its own actions unloaded (a page change) is gone for the steps after them.
bool stillThere(const QPointer<Control>& object) {
    // The QPointer turns null once the control is destroyed; isUnloading catches one that still
    // exists but is already on its way out.
    return object && !object->isUnloading();
}

} // namespace

// The lambdas hold this object's address, so they must not outlive it; the destructor takes them
// out again.
PageObjectEvents::PageObjectEvents(MainWindow& window) : m_window(window) {
    window.labels.onClick([this](int i) { onLabelClick(i); });
    window.labels.onMouseMove(
        [this](int i, int b, int s, float x, float y) { onLabelMouseMove(i, b, s, x, y); });
    window.pictures.onClick([this](int i) { onPictureClick(i); });
    window.pictures.onMouseMove(
        [this](int i, int b, int s, float x, float y) { onPictureMouseMove(i, b, s, x, y); });
    window.optionButtons.onMouseDown(
        [this](int i, int b, int s, float x, float y) { onOptionMouseDown(i, b, s, x, y); });
    window.optionButtons.onMouseUp(
        [this](int i, int b, int s, float x, float y) { onOptionMouseUp(i, b, s, x, y); });
    PageMediaPlaceholders::attach(window);
}

// Empty handlers replace the ones set at construction, including the picture boxes' click that
// PageMediaPlaceholders attached. The window must still exist here, because its arrays are reached
// through the reference.
PageObjectEvents::~PageObjectEvents() {
    m_window.labels.onClick({});
    m_window.labels.onMouseMove({});
    m_window.pictures.onClick({});
    m_window.pictures.onMouseMove({});
    m_window.optionButtons.onMouseDown({});
    m_window.optionButtons.onMouseUp({});
    m_window.pictureBoxes.onClick({});
}

void PageObjectEvents::runDirectly(const QString& script) {
    // The actions are taken apart before the first runs: an action that builds another page
    // replaces the object whose Tag this was.
    for (QString action : TagScript::actions(script))
        m_window.runAction(action);
}

// Mouse moves arrive in a stream, so the flag lets only the first one sound. Going straight from a
// label to a picture stays silent, since the flag is shared.
void PageObjectEvents::hoverSound() {
    if (!hoverSoundPlayed) m_window.playSound(QStringLiteral("cross"));
    hoverSoundPlayed = true;
}

bool PageObjectEvents::pinTestPasses(int index) const {
    // A page need not have a label of the object's index; without one there is no pin.
    const Label* label = m_window.labels(index);
    // The marker must be the whole Tag. Picture 3 is tested against label 3, whatever that label
    // otherwise does.
    return label == nullptr || label->Tag() != TagAction::kPinMarker;
}

void PageObjectEvents::showHoverPicture(int index, const QString& suffix) {
    // The folder text is joined directly, so it must end with its separator. Page "4", index 2 and
    // suffix "lgr" give data\4P2lgr.pic.
    const QString path = m_window.appFolder.Text() + QStringLiteral("data\\") +
                         m_window.pageNumber.Text() + u'P' + QString::number(index) + suffix +
                         QStringLiteral(".pic");
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path)))
        m_window.hoverPicture().setPicture(*picture);
    m_window.hoverPicture().setVisibleValue(true);
}

// An empty tip blanks the caption but does not bring the line up.
void PageObjectEvents::showStatus(const QString& tip) {
    m_window.statusLine().setCaption(tip);
    if (!tip.isEmpty()) m_window.showStatusLine();
}

void PageObjectEvents::copyTooltip(const Control* object) {
    m_window.aboutWindow().message->setCaption(object->ToolTipText());
}

void PageObjectEvents::onLabelClick(int index) {
    // Guarded because the script run below may unload this label before its tooltip is copied.
    QPointer<Control> label = m_window.labels(index);
    if (!label) return;
    const QString tag = label->Tag();
    if (tag.isEmpty() || tag == TagAction::kPinMarker) {
        label->setMousePointer(0);
        return;
    }
    m_window.playSound(QStringLiteral("enter"));
    runDirectly(ObjectTag::clickScript(tag));
    if (stillThere(label)) copyTooltip(label);
}

void PageObjectEvents::onLabelMouseMove(int index, int button, int, float, float) {
    QPointer<Control> label = m_window.labels(index);
    if (!label) return;
    const QString tag = label->Tag();
    if (!tag.isEmpty() && tag != TagAction::kPinMarker) {
        hoverSound();
    } else {
        label->setMousePointer(0);
        // A label without actions is a handle to drag the window by.
        if (button == 1) m_window.startWindowDrag();
    }
    showStatus(label->ToolTipText());
    showHoverPicture(index, QStringLiteral("lgr"));
    // One flag serves all labels: after label 1 has run its hover script, moving directly to label
    // 2 runs nothing. A label without a hover part leaves the flag unset.
    if (tag.isEmpty() || labelHoverDone) return;
    const QString hover = ObjectTag::hoverScript(tag);
    if (hover.isEmpty()) return;
    m_window.playSound(QStringLiteral("enter"));
    runDirectly(hover);
    labelHoverDone = true;
}

void PageObjectEvents::onPictureClick(int index) {
    const Image* picture = m_window.pictures(index);
    if (picture == nullptr) return;
    const QString tag = picture->Tag();
    // The pin only silences the click here; the Tag's script runs either way.
    if (!tag.isEmpty() && pinTestPasses(index)) m_window.playSound(QStringLiteral("enter"));
    runDirectly(tag);
}

void PageObjectEvents::onPictureMouseMove(int index, int, int, float, float) {
    Image* picture = m_window.pictures(index);
    if (picture == nullptr) return;
    if (!picture->Tag().isEmpty())
        hoverSound();
    else
        picture->setMousePointer(0);
    showHoverPicture(index, QStringLiteral("grpic"));
}

// Clears the option for the time of the press and onOptionMouseUp selects it again, so a full
// press ends selected even if it began so.
void PageObjectEvents::onOptionMouseDown(int index, int, int, float, float) {
    if (OptionButton* option = m_window.optionButtons(index)) option->setValue(false);
}

void PageObjectEvents::onOptionMouseUp(int index, int, int, float, float) {
    OptionButton* element = m_window.optionButtons(index);
    if (element == nullptr) return;
    QPointer<Control> option = element;
    element->setValue(true);
    m_window.playSound(QStringLiteral("enter"));
    // An option's Tag is run whole, not split into click and hover parts as a label's is.
    runDirectly(element->Tag());
    if (stillThere(option)) copyTooltip(option);
}

void PageObjectEvents::onWindowMouseMove(int button) {
    hoverSoundPlayed = false;
    labelHoverDone = false;
    m_window.hoverPicture().setVisibleValue(false);
    // Emptied as well as hidden: showHoverPicture shows the control even when a file fails to
    // load, and would otherwise bring back the previous object's picture.
    m_window.hoverPicture().setPicture(Picture());
    m_window.statusLine().setCaption(QString());
    m_window.statusLine().setVisibleValue(false);
    if (!m_window.hasTitleBar() && button == 1) m_window.startWindowDrag();
}

} // namespace korvane
