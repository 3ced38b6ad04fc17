/*
 * Connects tiles and three-picture buttons to the scripts in their Tags, and leaves running them,
 * the pin test, the hover sound and the tooltip copy to the shared PageObjectEvents. Because that
 * object holds the hover flag, a hover sound already played over a label also counts for a button
 * here. Both references are kept, so the window and the shared object must outlive this one.
 */
#include "shell/PictureButtonEvents.h"

#include "shell/MainWindow.h"
#include "shell/ObjectTag.h"
#include "shell/PageObjectEvents.h"

#include <QPointer>

namespace korvane {

PictureButtonEvents::PictureButtonEvents(MainWindow& window, PageObjectEvents& shared)
    : m_window(window), m_shared(shared) {
    window.tiles.onClick([this](int i) { onTileClick(i); });
    window.tiles.onMouseEnter([this](int i) { onTileMouseEnter(i); });
    window.threePictureButtons.onClick([this](int i) { onThreePictureButtonClick(i); });
    window.threePictureButtons.onMouseMove(
        [this](int i, int, int, float, float) { onThreePictureButtonMouseMove(i); });
}

PictureButtonEvents::~PictureButtonEvents() {
    m_window.tiles.onClick({});
    m_window.tiles.onMouseEnter({});
    m_window.threePictureButtons.onClick({});
    m_window.threePictureButtons.onMouseMove({});
}

void PictureButtonEvents::onTileClick(int index) {
    const Tile* tile = m_window.tiles(index);
    if (tile == nullptr || tile->Tag().isEmpty()) return;
    m_window.playSound(QStringLiteral("enter"));
    // The tile is not touched after its script, so it needs no guard against a page change.
    m_shared.runDirectly(ObjectTag::clickScript(tile->Tag()));
}

// Driven by the enter event instead of moves, so it needs no once-per-hover flag.
void PictureButtonEvents::onTileMouseEnter(int index) {
    const Tile* tile = m_window.tiles(index);
    if (tile == nullptr || tile->Tag().isEmpty()) return;
    const QString hover = ObjectTag::hoverScript(tile->Tag());
    if (hover.isEmpty()) return;
    m_window.playSound(QStringLiteral("enter"));
    m_shared.runDirectly(hover);
}

void PictureButtonEvents::onThreePictureButtonClick(int index) {
    ThreePictureButton* element = m_window.threePictureButtons(index);
    if (element == nullptr || element->Tag().isEmpty() || !m_shared.pinTestPasses(index)) return;
    // The script may unload the button, so the tooltip is copied only if it survives.
    QPointer<Control> button = element;
    m_window.playSound(QStringLiteral("enter"));
    m_shared.runDirectly(element->Tag());
    if (button && !button->isUnloading()) m_shared.copyTooltip(button);
}

void PictureButtonEvents::onThreePictureButtonMouseMove(int index) {
    // The lookup only confirms that the button exists; one with an empty Tag sounds too.
    if (m_window.threePictureButtons(index) != nullptr) m_shared.hoverSound();
}

} // namespace korvane
