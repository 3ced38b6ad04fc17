#include "shell/ButtonEvents.h"

#include "shell/MainWindow.h"
#include "shell/ObjectTag.h"
#include "shell/PageObjectEvents.h"

#include <QPointer>

namespace korvane {

namespace {

// The click part of a button's Tag after the click sound; a button without a Tag is silent.
// Returns false when the button is gone afterwards (its actions built another page).
bool runClick(MainWindow& window, PageObjectEvents& shared, Control* element) {
    if (element == nullptr || element->Tag().isEmpty()) return false;
    QPointer<Control> button = element;
    window.playSound(QStringLiteral("enter"));
    shared.runDirectly(ObjectTag::clickScript(element->Tag()));
    return button && !button->isUnloading();
}

// The hover part of a button's Tag, once per hover of its kind: the actions, the click sound
// and the tooltip copy, then the kind's flag. A Tag without a hover part leaves the flag clear.
void runHover(MainWindow& window, PageObjectEvents& shared, Control* element, bool& hoverDone) {
    if (element == nullptr || element->Tag().isEmpty() || hoverDone) return;
    const QString hover = ObjectTag::hoverScript(element->Tag());
    if (hover.isEmpty()) return;
    QPointer<Control> button = element;
    shared.runDirectly(hover);
    window.playSound(QStringLiteral("enter"));
    // A hover whose actions changed the page sets no flag: its button is gone, and the leave
    // that would clear the flag never comes, so the next page's buttons would run no hover.
    if (!button || button->isUnloading()) return;
    shared.copyTooltip(button);
    hoverDone = true;
}

} // namespace

ButtonEvents::ButtonEvents(MainWindow& window, PageObjectEvents& shared)
    : m_window(window), m_shared(shared) {
    window.pushButtons.onClick([this](int i) { onPushButtonClick(i); });
    window.pushButtons.onMouseEnter([this](int i) { onPushButtonMouseEnter(i); });
    window.pushButtons.onMouseLeave([this](int i) { onPushButtonMouseLeave(i); });
    window.pushButtons.onMouseMove(
        [this](int i, int, int, float, float) { onPushButtonMouseMove(i); });
    window.candyButtons.onClick([this](int i) { onCandyButtonClick(i); });
    window.candyButtons.onMouseEnter([this](int i) { onCandyButtonMouseEnter(i); });
    window.candyButtons.onMouseLeave([this](int i) { onCandyButtonMouseLeave(i); });
    window.candyButtons.onMouseMove(
        [this](int i, int, int, float, float) { onCandyButtonMouseMove(i); });
}

ButtonEvents::~ButtonEvents() {
    m_window.pushButtons.onClick({});
    m_window.pushButtons.onMouseEnter({});
    m_window.pushButtons.onMouseLeave({});
    m_window.pushButtons.onMouseMove({});
    m_window.candyButtons.onClick({});
    m_window.candyButtons.onMouseEnter({});
    m_window.candyButtons.onMouseLeave({});
    m_window.candyButtons.onMouseMove({});
}

void ButtonEvents::onPushButtonClick(int index) {
    PushButton* button = m_window.pushButtons(index);
    if (runClick(m_window, m_shared, button)) m_shared.copyTooltip(button);
}

void ButtonEvents::onPushButtonMouseEnter(int index) {
    runHover(m_window, m_shared, m_window.pushButtons(index), m_shared.buttonHoverDone);
}

void ButtonEvents::onPushButtonMouseLeave(int) {
    m_shared.buttonHoverDone = false;
}

void ButtonEvents::onPushButtonMouseMove(int index) {
    const PushButton* button = m_window.pushButtons(index);
    if (button == nullptr) return;
    m_shared.hoverSound();
    m_shared.showHoverPicture(index, QStringLiteral("gr"));
    m_shared.showStatus(button->ToolTipText());
}

void ButtonEvents::onCandyButtonClick(int index) {
    runClick(m_window, m_shared, m_window.candyButtons(index));
}

void ButtonEvents::onCandyButtonMouseEnter(int index) {
    runHover(m_window, m_shared, m_window.candyButtons(index), m_shared.candyHoverDone);
}

void ButtonEvents::onCandyButtonMouseLeave(int) {
    m_shared.candyHoverDone = false;
}

void ButtonEvents::onCandyButtonMouseMove(int) {
    m_shared.hoverSound();
}

} // namespace korvane
