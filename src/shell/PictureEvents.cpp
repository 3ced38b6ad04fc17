/*
 * Gives alpha pictures their hover and pressed looks, and runs the Tag scripts of alpha pictures,
 * GIFs and shapes through the shared PageObjectEvents. An alpha picture's look follows enter,
 * down, up and exit, and depends on its image mode alone, so a picture without actions reacts as
 * well. Modes other than the two named below keep their look. Scripts can replace the page, so the
 * handlers do not use a control after running its script.
 */
#include "shell/PictureEvents.h"

#include "runtime/ButtonPackPicture.h"
#include "shell/MainWindow.h"
#include "shell/ObjectTag.h"
#include "shell/PageObjectEvents.h"

#include <QPointer>

namespace korvane {

namespace {

constexpr int kLeftButton = 1;
constexpr int kLightMode = 1;
constexpr int kPackMode = 5;
// Intensity offsets around 0, which is the look of a picture that is neither hovered nor pressed.
constexpr float kLighter = 20;
constexpr float kDarker = -20;

// A press passes 1 and the release passes 0, which takes the shift back. Both axes move alike and
// the shadow offsets stay 0.
void offsetImage(AlphaPicture& picture, int32_t by) {
    int32_t x = by, y = by, shadowX = 0, shadowY = 0;
    picture.OffsetImage(true, x, y, shadowX, shadowY);
}

} // namespace

PictureEvents::PictureEvents(MainWindow& window, PageObjectEvents& shared)
    : m_window(window), m_shared(shared) {
    AlphaPictureArray& pictures = window.alphaPictures;
    pictures.onClick([this](int i) { onAlphaPictureClick(i); });
    pictures.onMouseDown(
        [this](int i, int b, int, float, float) { onAlphaPictureMouseDown(i, b); });
    pictures.onMouseUp([this](int i, int b, int, float, float) { onAlphaPictureMouseUp(i, b); });
    pictures.onMouseEnter([this](int i) { onAlphaPictureMouseEnter(i); });
    pictures.onMouseExit([this](int i) { onAlphaPictureMouseExit(i); });
    window.gifs.onMouseUp([this](int i, int, int, float, float) { onGifMouseUp(i); });
    window.shapes.onClick([this](int i) { onShapeClick(i); });
    window.shapes.onMouseMove([this](int i, int, int, float, float) { onShapeMouseMove(i); });
}

// Each handler set in the constructor captures this object, so each is emptied here; one added
// there needs its line here too.
PictureEvents::~PictureEvents() {
    AlphaPictureArray& pictures = m_window.alphaPictures;
    pictures.onClick({});
    pictures.onMouseDown({});
    pictures.onMouseUp({});
    pictures.onMouseEnter({});
    pictures.onMouseExit({});
    m_window.gifs.onMouseUp({});
    m_window.shapes.onClick({});
    m_window.shapes.onMouseMove({});
}

void PictureEvents::loadPackPicture(AlphaPicture& picture, int index, const QString& name,
                                    bool deleteCopies) {
    // The hover and pressed pictures always come from the element's own pack member.
    const QString pack = ButtonPackPicture::defaultMember(m_window, QString::number(index));
    ButtonPackPicture::load(m_window, picture, pack, name, deleteCopies);
}

void PictureEvents::onAlphaPictureClick(int index) {
    const AlphaPicture* picture = m_window.alphaPictures(index);
    if (picture == nullptr || picture->Tag().isEmpty()) return;
    // Copied before the sound and the script, since the script may unload the picture.
    const QString tag = picture->Tag();
    m_window.playSound(QStringLiteral("enter"));
    m_shared.runDirectly(ObjectTag::clickScript(tag));
}

// Other mouse buttons leave the look alone, here and on release, so the two handlers stay paired.
void PictureEvents::onAlphaPictureMouseDown(int index, int button) {
    AlphaPicture* picture = m_window.alphaPictures(index);
    if (picture == nullptr || button != kLeftButton) return;
    if (picture->ImageMode() == kLightMode) {
        offsetImage(*picture, 1);
        picture->setIntensityOffset(kDarker);
    } else if (picture->ImageMode() == kPackMode) {
        loadPackPicture(*picture, index, QStringLiteral("down.png"), true);
    }
}

void PictureEvents::onAlphaPictureMouseUp(int index, int button) {
    AlphaPicture* picture = m_window.alphaPictures(index);
    if (picture == nullptr || button != kLeftButton) return;
    if (picture->ImageMode() == kLightMode) {
        offsetImage(*picture, 0);
        picture->setIntensityOffset(kLighter);
        // The button may be released after the pointer was dragged off the picture. The offset
        // then goes from -20 through 20 to 0, so no hovered look stays behind.
        if (!picture->isMouseOver()) picture->setIntensityOffset(0);
    } else if (picture->ImageMode() == kPackMode) {
        const QString name =
            picture->isMouseOver() ? QStringLiteral("over.png") : QStringLiteral("normal.png");
        loadPackPicture(*picture, index, name, true);
    }
}

void PictureEvents::onAlphaPictureMouseEnter(int index) {
    AlphaPicture* picture = m_window.alphaPictures(index);
    if (picture == nullptr) return;
    if (picture->ImageMode() == kLightMode)
        picture->setIntensityOffset(kLighter);
    else if (picture->ImageMode() == kPackMode)
        loadPackPicture(*picture, index, QStringLiteral("over.png"), false);
    const QString hover = ObjectTag::hoverScript(picture->Tag());
    if (hover.isEmpty()) return;
    // The look is set before this point because the script may unload the picture; only the window
    // is used afterwards.
    m_shared.runDirectly(hover);
    m_window.playSound(QStringLiteral("enter"));
}

void PictureEvents::onAlphaPictureMouseExit(int index) {
    AlphaPicture* picture = m_window.alphaPictures(index);
    if (picture == nullptr) return;
    if (picture->ImageMode() == kLightMode)
        picture->setIntensityOffset(0);
    else if (picture->ImageMode() == kPackMode)
        loadPackPicture(*picture, index, QStringLiteral("normal.png"), true);
}

// Reacts to the release of any mouse button, as the button number is dropped when the handler is
// attached.
void PictureEvents::onGifMouseUp(int index) {
    const AnimatedGif* gif = m_window.gifs(index);
    if (gif == nullptr) return;
    const QString tag = gif->Tag();
    // A pinning label silences the GIF but does not stop its script; for a shape, the same test
    // stops both.
    if (!tag.isEmpty() && m_shared.pinTestPasses(index))
        m_window.playSound(QStringLiteral("enter"));
    m_shared.runDirectly(tag);
}

void PictureEvents::onShapeClick(int index) {
    const AlphaShape* shape = m_window.shapes(index);
    if (shape == nullptr || shape->Tag().isEmpty() || !m_shared.pinTestPasses(index)) return;
    const QString tag = shape->Tag();
    m_window.playSound(QStringLiteral("enter"));
    m_shared.runDirectly(tag);
}

void PictureEvents::onShapeMouseMove(int index) {
    AlphaShape* shape = m_window.shapes(index);
    if (shape == nullptr) return;
    if (!shape->Tag().isEmpty())
        m_shared.hoverSound();
    else
        shape->Refresh();
}

} // namespace korvane
