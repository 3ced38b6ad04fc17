/*
 * Shows a picture with transparency, effects, a shadow and a centred caption, and passes mouse
 * presses outside its hit area on. A load decodes into m_image, applyPixelEffects changes those
 * pixels, relayout works out the placing and redraw marks the frame stale; the look is composed
 * when painting or a hit test next needs it. Opacity and offsets are applied while painting and
 * leave the look alone. Pictures share a hub, found through the parent widget, that names the one
 * being hovered. Event handlers may delete the control, so code that goes on after them checks a
 * QPointer first.
 */
#include "controls/pictures/AlphaPicture.h"

#include "controls/pictures/AlphaPictureHub.h"
#include "graphics/MetafileReader.h"
#include "graphics/RasterImage.h"
#include "toolkit/Label.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/OleColor.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korvane {

namespace {

constexpr int kExitPollMs = 100;
constexpr int kMinimumFadeMs = 10;
constexpr int32_t kCheckerType = 64;

} // namespace

AlphaPicture::AlphaPicture(QWidget* parent)
    : Control(parent), m_image(std::make_unique<RasterImage>()), m_passThrough(*this) {
    m_image->setHighQualityInterpolation(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, move events would arrive only while a button is held, and no hover could
    // start.
    setMouseTracking(true);
    m_caption = new Label(this);
    m_caption->setBackStyle(0);
    m_caption->setAutoSize(true);
    m_caption->setCaption(QStringLiteral("Text"));
    // The caption is a widget of its own and receives the mouse events over it, so they are
    // forwarded as events of the picture, with the same button bookkeeping as in the picture's own
    // handlers.
    auto& label = m_caption->events();
    label.MouseDown = [this](int button, int shift, float x, float y) {
        m_buttonState = int16_t(m_buttonState | button);
        raiseMouseDown(button, shift, x, y);
    };
    label.MouseUp = [this](int button, int shift, float x, float y) {
        m_buttonState = int16_t(m_buttonState & 0xF);
        // The low four bits hold pressed buttons, the next four the button of the latest release.
        // For button value 1 a press gives 0x01 and the release 0x11.
        if ((m_buttonState & button) == button)
            m_buttonState = int16_t(m_buttonState | button << 4);
        raiseMouseUp(button, shift, x, y);
    };
    label.MouseMove = [this](int button, int shift, float x, float y) {
        // The caption is part of the picture: a pointer that lands on it first starts the hover.
        QPointer<AlphaPicture> self(this);
        hoverTest(m_caption->pos() + QPoint(Twips::toPixels(x), Twips::toPixels(y)));
        // hoverTest raises MouseEnter, whose handler may have deleted the picture together with
        // this label.
        if (self) raiseMouseMove(button, shift, x, y);
    };
    label.Click = [this] { raiseClick(); };
    // Single shot: onExitPollTimer starts it again only while the pointer is still inside.
    m_exitPoll.setSingleShot(true);
    m_exitPoll.setInterval(kExitPollMs);
    connect(&m_exitPoll, &QTimer::timeout, this, &AlphaPicture::onExitPollTimer);
    m_fadeTimer.setSingleShot(true);
    connect(&m_fadeTimer, &QTimer::timeout, this, &AlphaPicture::onFadeTimer);
    centreCaption();
}

AlphaPicture::~AlphaPicture() {
    m_exitPoll.stop();
    m_fadeTimer.stop();
    if (m_hub) m_hub->removeRef(this);
}

AlphaPictureHub& AlphaPicture::hub() {
    // Looked up on first use, from the parent widget of that moment, and kept from then on.
    if (!m_hub) m_hub = AlphaPictureHub::forContainer(parentWidget());
    return *m_hub;
}

// ---- loading ----

void AlphaPicture::resolveSize(int32_t* width, int32_t* height, int32_t* depth) const {
    // Sizes below 1 mean the control's own size, and a depth below 1 means 32. Null pointers are
    // skipped.
    if (width && *width < 1) *width = this->width();
    if (height && *height < 1) *height = this->height();
    if (depth && *depth < 1) *depth = 32;
}

// The three pointers are in and out: null or a value below 1 asks for the default, and the
// resolved values are written back before decoding, so the caller sees them even if the load
// fails. Local copies keep the load itself independent of which pointers were given.
bool AlphaPicture::LoadImage_FromFile(const QString& fileName, int32_t* iconWidth,
                                      int32_t* iconHeight, int32_t* iconDepth) {
    int32_t w = iconWidth ? *iconWidth : 0, h = iconHeight ? *iconHeight : 0,
            d = iconDepth ? *iconDepth : 0;
    resolveSize(&w, &h, &d);
    if (iconWidth) *iconWidth = w;
    if (iconHeight) *iconHeight = h;
    if (iconDepth) *iconDepth = d;
    return finishLoad(m_image->loadFile(fileName, w, h, m_keepOriginal, d));
}

bool AlphaPicture::LoadImage_FromArray(QByteArray bytes, int32_t* iconWidth, int32_t* iconHeight,
                                       int32_t* iconDepth) {
    int32_t w = iconWidth ? *iconWidth : 0, h = iconHeight ? *iconHeight : 0,
            d = iconDepth ? *iconDepth : 0;
    resolveSize(&w, &h, &d);
    if (iconWidth) *iconWidth = w;
    if (iconHeight) *iconHeight = h;
    if (iconDepth) *iconDepth = d;
    return finishLoad(m_image->loadStream(bytes, w, h, 0, 0, m_keepOriginal, d));
}

// Takes pixels that were decoded beforehand; if the image does not accept them, the bytes are
// decoded here as in an ordinary load.
bool AlphaPicture::LoadImage_FromDecoded(const QByteArray& bytes, const DecodedPicture& decoded) {
    if (m_image->loadDecoded(decoded, bytes, m_keepOriginal)) return finishLoad(true);
    return LoadImage_FromArray(bytes);
}

bool AlphaPicture::LoadImage_FromOrignalBytes() {
    return finishLoad(m_image->reloadOriginalBytes(width(), height(), 32));
}

bool AlphaPicture::LoadImage_FromStdPicture(const Picture& picture) {
    const bool decoded = m_image->loadPicture(&picture);
    // A picture object brings no file bytes, so a BMP of its pixels serves as the original. This
    // has to come before finishLoad, which mirrors, masks and inverts the pixels.
    if (decoded && m_keepOriginal) {
        QByteArray bmp;
        if (m_image->saveBmp(bmp)) m_image->setOriginalBytes(bmp);
    }
    return finishLoad(decoded);
}

// Writes into the image already present, so one must have been loaded or created before. Mirror,
// mask and inversion are not applied to the new pixels.
bool AlphaPicture::SetImageBytes(const QByteArray& bytes, bool isBgr, bool bottomUp) {
    if (!m_image->hasImage()) return false;
    if (!m_image->writePixels(bytes, isBgr, true, true, bottomUp)) return false;
    // The pixels are the caller's now, not a drawing of the metafile they came from.
    m_image->setMetafileSource(QByteArray());
    redraw();
    return true;
}

bool AlphaPicture::finishLoad(bool decoded) {
    // A reader may accept the data as its format and still produce no image.
    if (!decoded || !m_image->hasImage()) {
        // A failed load that left the earlier image in place changes nothing on screen; only a
        // lost image needs a redraw.
        if (!m_image->hasImage()) redraw();
        return false;
    }
    applyImageEffects();
    return true;
}

void AlphaPicture::applyImageEffects() {
    applyPixelEffects();
    relayout();
}

// Brings freshly decoded pixels to the current settings, in the order mirror, mask, inversion. It
// must run once per decode: a second run would mirror and invert the pixels back. The mask comes
// before the inversion because m_maskKey is kept as the colour before inversion.
void AlphaPicture::applyPixelEffects() {
    // Fresh pixels are unmirrored, and 0 ^ m_mirror is m_mirror, so this applies the whole
    // setting.
    applyMirror(0);
    if (m_maskApplied) {
        // The new picture has its own transparency, so the colour key is dropped, not just
        // suspended.
        if (m_image->hasAlpha()) {
            m_maskApplied = false;
            m_maskSource = 0;
        } else {
            const int32_t w = m_image->width() - 1, h = m_image->height() - 1;
            const QPoint corners[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
            int32_t alpha = 0;
            // Sources 2 to 5 name a corner, whose colour is read anew from each picture; source 1
            // goes on with the stored key.
            if (m_maskSource >= 2 && m_maskSource <= 5) {
                const QPoint c = corners[m_maskSource - 2];
                m_maskKey = m_image->pixel(c.x(), c.y(), alpha, false);
            }
            m_image->makeColourTransparent(OleColor::translate(m_maskKey), false);
        }
    }
    if (m_inversed) m_image->invertColours();
}

QSize AlphaPicture::sourceSize() const {
    // A metafile's own size is its frame's, whatever size its pixels were last drawn at.
    const QByteArray& metafile = m_image->metafileSource();
    if (!metafile.isEmpty()) {
        const QSize natural = MetafileReader::naturalSize(metafile);
        if (!natural.isEmpty()) return natural;
    }
    return {m_image->width(), m_image->height()};
}

// Draws a metafile again at the size it is shown, so that it is not scaled as pixels. relayout
// calls this after setting m_layout, and applyPixelEffects follows because the new pixels carry no
// effects.
void AlphaPicture::drawMetafileAtShownSize() {
    // Held by value, as the load below writes into the image that supplied the bytes.
    const QByteArray metafile = m_image->metafileSource();
    if (metafile.isEmpty() || m_layout.drawn.isEmpty()) return;
    const QSize target = MetafileReader::drawingSize(m_layout.drawn);
    // Pixels already at the target size stay, with the effects they carry.
    if (target == QSize(m_image->width(), m_image->height())) return;
    QByteArray original;
    // The original bytes are saved across the load and put back, so a redraw does not alter what
    // GetImageBytes returns.
    const bool keptOriginal = m_image->copyOriginalBytes(original);
    if (!MetafileReader::load(metafile, *m_image, target)) return;
    if (keptOriginal) m_image->setOriginalBytes(original);
    applyPixelEffects();
}

void AlphaPicture::ClearImage() {
    m_image->clear();
    m_frameStale = true;
    // In design mode an empty control shows a checkerboard of its own size; ImageType and
    // setMaskUsed recognise it by kCheckerType and do not treat it as a loaded picture.
    if (m_designMode) {
        m_image->create(std::max(1, width()), std::max(1, height()));
        m_image->paintCheckerboard(12, 0xFFFFFF, 0xC0C0C0);
        relayout();
    }
    update();
}

void AlphaPicture::Refresh() {
    centreCaption();
    repaint();
}

// Gives 0 for no picture or the checkerboard, the type of the source while its original bytes are
// kept, and 10 otherwise.
int32_t AlphaPicture::ImageType() const {
    const int32_t type = m_image->imageType();
    if (type == 0 || type == -1 || type == kCheckerType || !m_image->hasImage()) return 0;
    if (m_keepOriginal) return type;
    return 10;
}

bool AlphaPicture::GetImageBytes(QByteArray& bytes, int32_t& scanWidth, bool asFileFormat) const {
    if (ImageType() == 0) return false;
    if (asFileFormat) {
        // The original bytes are preferred and carry none of the effects; the PNG is made from the
        // current pixels and does. scanWidth is set only for raw pixels.
        if (m_image->copyOriginalBytes(bytes) && !bytes.isEmpty()) return true;
        return m_image->savePng(bytes);
    }
    scanWidth = m_image->rowBytes();
    return m_image->readPixels(bytes, false, true, true, true, false);
}

// ---- image effects ----

void AlphaPicture::applyMirror(int32_t target) {
    // The XOR leaves the axes that differ: going from 1 to 3 gives 2, so only the second axis is
    // flipped. m_mirror must still hold the old value here.
    const int32_t flip = target ^ m_mirror;
    if (flip & 3) m_image->mirror((flip & 1) != 0, (flip & 2) != 0);
}

int32_t AlphaPicture::keyColourInPixels() const {
    const int32_t colour = OleColor::translate(m_maskKey);
    // The XOR turns the key into the colour it has in inverted pixels, 0x0000FF into 0xFFFF00.
    return m_inversed ? colour ^ 0xFFFFFF : colour;
}

void AlphaPicture::revertMask() {
    // Finds the old key through m_maskKey and m_inversed, so it has to run before either changes.
    m_image->makeColourTransparent(keyColourInPixels(), true);
}

bool AlphaPicture::setMirror(int32_t mirror) {
    if (mirror < 0 || mirror > 3) return false;
    applyMirror(mirror);
    m_mirror = mirror;
    redraw();
    return true;
}

bool AlphaPicture::setMaskUsed(int32_t source) {
    // A picture with its own transparency takes no colour key.
    if (m_image->hasAlpha() && !m_maskApplied) return false;
    if (source < 0 || source > 5) return false;
    // For the checkerboard this reports success without storing the source.
    if (source == m_maskSource || m_image->imageType() == kCheckerType) return true;
    // The old key is taken back first, so that the corner is read, and the new key applied, on
    // unkeyed pixels.
    if (m_maskApplied) revertMask();
    if (source == 0) {
        m_maskApplied = false;
    } else {
        int32_t keyed = 0;
        if (source == 1) {
            m_maskKey = m_maskColor;
            keyed = OleColor::translate(m_maskKey);
            if (m_inversed) keyed ^= 0xFFFFFF;
        } else {
            const int32_t w = m_image->width() - 1, h = m_image->height() - 1;
            const QPoint corners[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
            const QPoint c = corners[source - 2];
            int32_t alpha = 0;
            keyed = m_image->pixel(c.x(), c.y(), alpha, false);
            // The key is kept as the colour before inversion, so a reload keys the same pixels.
            m_maskKey = m_inversed ? keyed ^ 0xFFFFFF : keyed;
        }
        m_maskApplied = true;
        m_image->makeColourTransparent(keyed, false);
    }
    m_maskSource = source;
    redraw();
    return true;
}

// Replaces the key at once only while source 1 is in force; otherwise the colour is just stored
// for the next setMaskUsed(1).
void AlphaPicture::setMaskColor(int32_t colour) {
    if (m_maskApplied && m_maskSource == 1) {
        revertMask();
        int32_t keyed = OleColor::translate(colour);
        if (m_inversed) keyed ^= 0xFFFFFF;
        m_image->makeColourTransparent(keyed, false);
        m_maskKey = colour;
        redraw();
    }
    m_maskColor = colour;
}

void AlphaPicture::setInversedImage(bool on) {
    if (on == m_inversed) return;
    m_inversed = on;
    // Inversion undoes itself, so the same call serves for switching on and off.
    m_image->invertColours();
    redraw();
}

// ---- properties ----

void AlphaPicture::setOpacity(int32_t value) {
    m_opacity = PictureGeometry::normaliseOpacity(value);
    // Opacity takes effect while painting, so the composed frame stays valid and a fade does not
    // compose again at each step.
    update();
}

void AlphaPicture::setRotation(int32_t degrees) {
    const int32_t angle = PictureGeometry::normaliseRotation(degrees);
    if (angle == m_rotation) return;
    m_rotation = angle;
    // The layout does not depend on the angle, only on whether rotation is enabled, so composing
    // again is enough.
    if (m_rotateEnabled) redraw();
}

void AlphaPicture::setRotateEnabled(bool on) {
    change(m_rotateEnabled, on, &AlphaPicture::relayout);
}

void AlphaPicture::setScaleMethod(int32_t method) {
    if (method == m_scaleMethod) return;
    // Switching to the fixed size keeps the size the picture had until now.
    if (method == PictureGeometry::Custom) m_customSize = m_layout.drawn;
    // m_customSize was taken from the layout of the old method, so relayout has to come after it.
    m_scaleMethod = method;
    relayout();
}

// Stores a changed value and then runs the given member, which sees the new value; an equal value
// does nothing. The setters that check a range ignore the result and return true for an unchanged
// value as well.
template <class T> bool AlphaPicture::change(T& field, T value, void (AlphaPicture::*then)()) {
    if (field == value) return false;
    field = value;
    (this->*then)();
    return true;
}

bool AlphaPicture::setGrayScale(int32_t value) {
    if (value < 0 || value > 8) return false;
    // Stored one lower than given: 0 becomes -1 and 8 becomes 7.
    change(m_grayCode, value - 1, &AlphaPicture::redraw);
    return true;
}

bool AlphaPicture::setIntensityOffset(float value) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(value >= -100 && value <= 100)) return false;
    change(m_intensity, value, &AlphaPicture::redraw);
    return true;
}

void AlphaPicture::setAutoSize(bool on) {
    change(m_autoSize, on, &AlphaPicture::relayout);
}

void AlphaPicture::setStretchQuality(bool on) {
    if (on == m_stretchQuality) return;
    m_stretchQuality = on;
    m_image->setHighQualityInterpolation(on);
    redraw();
}

bool AlphaPicture::setHitTest(int32_t style) {
    if (style < 0 || style > 3) return false;
    // The hit area is composed together with the look, so a new style needs a new frame.
    change(m_hitTest, style, &AlphaPicture::redraw);
    return true;
}

void AlphaPicture::setShadowEnabled(bool on) {
    change(m_shadowEnabled, on, &AlphaPicture::redraw);
}

void AlphaPicture::setShadowColor(int32_t colour) {
    change(m_shadowColor, colour, &AlphaPicture::redraw);
}

void AlphaPicture::setShadowOffsetX(int32_t x) {
    OffsetShadow(x, m_shadowY);
}

void AlphaPicture::setShadowOffsetY(int32_t y) {
    OffsetShadow(m_shadowX, y);
}

bool AlphaPicture::setShadowDepth(int32_t depth) {
    if (depth < 0 || depth > 10) return false;
    change(m_shadowDepth, depth, &AlphaPicture::redraw);
    return true;
}

bool AlphaPicture::setShadowOpacity(int32_t opacity) {
    if (opacity < 0 || opacity > 100) return false;
    m_shadowOpacity = opacity;
    // Like the shadow's offset, its opacity is applied while painting; colour and depth are part
    // of the look and need composing.
    if (m_shadowEnabled) update();
    return true;
}

QString AlphaPicture::Caption() const {
    return m_caption->Caption();
}

void AlphaPicture::setCaption(const QString& caption) {
    m_caption->setCaption(caption);
    // The label sizes itself to its text, so a new text needs a new position.
    centreCaption();
}

int32_t AlphaPicture::ForeColor() const {
    return m_caption->ForeColor();
}
void AlphaPicture::setForeColor(int32_t colour) {
    m_caption->setForeColor(colour);
}

// ---- layout and drawing ----

QSize AlphaPicture::GetImageScales(int32_t method, QSize desired, bool asRotatedImage) const {
    // Without an image the size last drawn is returned; a negative method means the current one.
    if (!m_image->hasImage()) return m_layout.drawn;
    if (method < 0) method = m_scaleMethod;
    if (desired.width() < 1) desired.setWidth(width());
    if (desired.height() < 1) desired.setHeight(height());
    return PictureGeometry::imageScales(sourceSize(), method, desired, asRotatedImage,
                                        m_customSize);
}

// Works out where the picture goes, resizes the control if it is to fit the picture, redraws a
// metafile for the new size and marks the frame stale. Needed whenever the source size, the
// scaling, the control size or the use of rotation changes.
void AlphaPicture::relayout() {
    // setWidth and setHeight below lead back here through resizeEvent; the flag ends that
    // recursion.
    if (m_resizing) return;
    if (m_image->hasImage()) {
        m_layout = PictureGeometry::layout(sourceSize(), m_scaleMethod, size(), m_rotateEnabled,
                                           m_customSize);
    }
    centreCaption();
    if (m_autoSize && m_image->hasImage()) {
        // With rotation enabled the control becomes a square of rotatedSide, so it does not change
        // its size with the angle.
        const QSize extents =
            m_rotateEnabled ? QSize(m_layout.rotatedSide, m_layout.rotatedSide) : m_layout.drawn;
        if (extents != size() && !extents.isEmpty()) {
            m_resizing = true;
            // The origin was worked out for the old size of the control.
            m_layout.origin = {0, 0};
            setWidth(float(Twips::fromPixels(extents.width())));
            setHeight(float(Twips::fromPixels(extents.height())));
            m_resizing = false;
        }
    }
    drawMetafileAtShownSize();
    // Tells resizeEvent and composeLooks that this size needs no further layout.
    m_laidOutSize = size();
    redraw();
}

void AlphaPicture::redraw() {
    // The frame is composed when it is next needed, once for any number of changes before.
    m_frameStale = true;
    update();
}

// Const because hit tests need the frame too; the look is a cache that they may fill before
// anything is painted.
void AlphaPicture::ensureFrame() const {
    if (m_frameStale) takeLook(AlphaPictureLook::compose(lookRecipe()));
}

AlphaPictureLook::Recipe AlphaPicture::lookRecipe() const {
    AlphaPictureLook::Recipe recipe;
    // A plain pointer: the recipe is usable only while this picture and its image live and the
    // image is not changed.
    recipe.image = m_image.get();
    recipe.control = size();
    recipe.layout = m_layout;
    recipe.rotate = m_rotateEnabled;
    recipe.rotation = m_rotation;
    recipe.grayCode = m_grayCode;
    recipe.intensity = m_intensity;
    // -1 stands for no hit style: hit testing off, control disabled or design mode. Styles 1 to 3
    // become 0 to 2.
    recipe.hitStyle = m_hitTest != 0 && isEnabled() && !m_designMode ? m_hitTest - 1 : -1;
    recipe.shadow = m_shadowEnabled;
    recipe.shadowDepth = m_shadowDepth;
    recipe.shadowColour = OleColor::translate(m_shadowColor);
    return recipe;
}

void AlphaPicture::takeLook(AlphaPictureLook look) const {
    m_frameStale = false;
    ++m_framesComposed;
    m_look = std::move(look);
}

// Composes the stale frames of several pictures in one go, so that painting finds them ready. Null
// entries and pictures with a current frame are skipped.
void AlphaPicture::composeLooks(const std::vector<AlphaPicture*>& pictures) {
    // The recipes are taken and the looks kept here, on the interface thread; only the
    // composing runs elsewhere, reading each picture's own image.
    std::vector<AlphaPicture*> stale;
    std::vector<AlphaPictureLook::Recipe> recipes;
    int64_t largest = 1;
    for (AlphaPicture* picture : pictures) {
        if (picture == nullptr) continue;
        // Laid out for the size it has now, before it hears of that size when shown.
        if (picture->size() != picture->m_laidOutSize) picture->relayout();
        if (!picture->m_frameStale) continue;
        stale.push_back(picture);
        recipes.push_back(picture->lookRecipe());
        // Widened to 64 bits before multiplying, so a large control does not overflow.
        largest = std::max(largest, int64_t(picture->width()) * picture->height());
    }
    // Sized in advance: each call writes only its own element, so the composing needs no lock and
    // the vector never moves.
    std::vector<AlphaPictureLook> looks(stale.size());
    AlphaPictureLook::composeEach(int(stale.size()), largest, [&](int i) {
        looks[size_t(i)] = AlphaPictureLook::compose(recipes[size_t(i)]);
    });
    for (size_t i = 0; i < stale.size(); ++i)
        stale[i]->takeLook(std::move(looks[i]));
}

void AlphaPicture::fontChanged() {
    m_caption->setFont(Font());
    centreCaption();
}

void AlphaPicture::centreCaption() {
    if (!m_caption) return;
    // A caption wider than the picture gets a negative position and overhangs evenly: 100 and 140
    // pixels give -20.
    const int x = (width() - m_caption->width()) / 2;
    const int y = (height() - m_caption->height()) / 2;
    m_caption->Move(float(Twips::fromPixels(x)), float(Twips::fromPixels(y)));
}

void AlphaPicture::paintEvent(QPaintEvent*) {
    // Nothing is painted in the middle of an automatic resize, when the layout and the control's
    // size do not match yet.
    if (m_resizing || m_opacity == 0) return;
    ensureFrame();
    if (m_look.frame().isNull()) return;
    QPainter painter(this);
    if (m_shadowEnabled && !m_look.shadow().isNull()) {
        // Both are percentages: a shadow of 50 in a picture at 40 is drawn at 20. The division
        // rounds down, so faint products reach 0 and are skipped.
        const int32_t shadowOpacity = m_shadowOpacity * m_opacity / 100;
        if (shadowOpacity > 0) {
            painter.setOpacity(shadowOpacity / 100.0);
            // The shadow is placed by its own offset, less its depth, and does not follow
            // m_imageOffset.
            painter.drawImage(QPoint(m_shadowX - m_shadowDepth, m_shadowY - m_shadowDepth),
                              m_look.shadow());
        }
    }
    painter.setOpacity(m_opacity / 100.0);
    painter.drawImage(m_imageOffset, m_look.frame());
}

QImage AlphaPicture::grabPicture() {
    return grab().toImage();
}

void AlphaPicture::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // A control resized while hidden hears of it when shown; a size it was laid out for
    // already changes nothing, and its look stays composed.
    if (size() != m_laidOutSize) relayout();
}

// Reads the four offsets into the arguments, or sets them when setOffsets is true. When setting, a
// shadow offset of 0 means unchanged; OffsetShadow can set 0.
void AlphaPicture::OffsetImage(bool setOffsets, int32_t& x, int32_t& y, int32_t& shadowX,
                               int32_t& shadowY) {
    if (!setOffsets) {
        x = m_imageOffset.x();
        y = m_imageOffset.y();
        shadowX = m_shadowX;
        shadowY = m_shadowY;
        return;
    }
    // The hit area moves with the drawn picture: it is tested at the point less the offset, so
    // a press and a release bring it back to the opaque pixels.
    m_imageOffset = {x, y};
    if (shadowX != 0) m_shadowX = shadowX;
    if (shadowY != 0) m_shadowY = shadowY;
    // hitFollowsPixels is asked of the look, which has to be current first.
    ensureFrame();
    if (!m_look.hitFollowsPixels()) {
        centreCaption();
        // Only the offset (1, 1) moves the caption along, by one pixel from the centre; after
        // another offset it stays centred.
        if (x == 1 && y == 1)
            m_caption->Move(m_caption->Left() + float(Twips::kPerPixel),
                            m_caption->Top() + float(Twips::kPerPixel));
    }
    repaint();
}

void AlphaPicture::OffsetShadow(int32_t x, int32_t y) {
    m_shadowX = x;
    m_shadowY = y;
    if (m_shadowEnabled) repaint();
}

bool AlphaPicture::hitContains(QPoint local) const {
    ensureFrame();
    // With an image offset of (1, 1) the point (10, 10) is tested at (9, 9).
    const QPoint p = local - m_imageOffset;
    return m_look.hitContains(p);
}

// Wider than hitContains: a visible, non-empty caption counts as inside even over transparent
// pixels.
bool AlphaPicture::hoverContains(QPoint local) const {
    return hitContains(local) ||
           (m_caption && !m_caption->isHidden() && !m_caption->Caption().isEmpty() &&
            m_caption->geometry().contains(local));
}

// ---- hover and fade ----

void AlphaPicture::hoverTest(QPoint local) {
    // Starts or ends the hover for a point in the picture's coordinates. The hub's captured
    // control is the hover state: a picture that holds it only checks for leaving, another one
    // takes it over when the point is inside.
    if (m_designMode) return;
    AlphaPictureHub& shared = hub();
    const bool inside = hoverContains(local);
    if (shared.capturedControl() == this) {
        if (!inside) {
            stopExitPoll();
            shared.setCapturedControl(nullptr);
        }
        return;
    }
    // Outside its hit area the point belongs to the widget below, which decides the hover.
    if (!inside) return;
    QPointer<AlphaPicture> self(this);
    // The previous picture loses the hover before this one enters; handlers run on that way may
    // delete this picture, hence the check.
    shared.setCapturedControl(nullptr);
    if (!self) return;
    // The exit poll measures the cursor against this origin.
    m_hoverOrigin = mapToGlobal(QPoint(0, 0));
    shared.setCapturedControl(this);
    if (m_pictureEvents.MouseEnter) m_pictureEvents.MouseEnter();
    // A handler may have unloaded or hidden the control: it then polls nothing.
    if (!self || isUnloading() || isHidden() || shared.capturedControl() != this) return;
    m_exitPoll.start();
}

// Move events stop once the pointer is outside the widget, so leaving is noticed by asking for the
// cursor position at intervals.
void AlphaPicture::onExitPollTimer() {
    m_exitPoll.stop();
    if (!m_hub || m_hub->capturedControl() != this) return;
    const QPoint cursor = QCursor::pos();
    bool inside = hoverContains(cursor - m_hoverOrigin);
    // Another widget over the point (other than a picture that is transparent there) takes it.
    if (inside && parentWidget()) {
        QWidget* top = parentWidget()->childAt(parentWidget()->mapFromGlobal(cursor));
        // Children of the picture, such as its caption, do not count as covering it.
        if (top && top != this && !isAncestorOf(top)) {
            auto* picture = qobject_cast<AlphaPicture*>(top);
            if (!picture || picture->hitContains(picture->mapFromGlobal(cursor))) inside = false;
        }
    }
    if (inside) {
        m_exitPoll.start();
        return;
    }
    m_hub->setCapturedControl(nullptr);
}

void AlphaPicture::stopExitPoll() {
    m_exitPoll.stop();
}

void AlphaPicture::releaseMouseCapture() {
    stopExitPoll();
    // While unloading the hover ends without a MouseExit event.
    if (isUnloading()) return;
    if (m_pictureEvents.MouseExit) m_pictureEvents.MouseExit();
}

bool AlphaPicture::isMouseOver() const {
    return isEnabled() && m_hub && m_hub->capturedControl() == this;
}

void AlphaPicture::stopFade() {
    m_fadeTimer.stop();
    m_fadeStep = 0;
}

// Fades to finalOpacity in steps, the first of them at once. From 100 to 0 in steps of 30 the
// opacity goes 70, 40, 10 and then 0, where FadeTerminated is raised. A running fade is replaced
// without that event, and it is stopped even if the new call has nothing to do.
void AlphaPicture::FadeInOut(int32_t finalOpacity, int32_t stepPercent, int32_t delayMs) {
    if (m_fadeStep != 0) stopFade();
    finalOpacity = std::clamp(finalOpacity, 0, 100);
    if (stepPercent == 0 || finalOpacity == m_opacity) return;
    // The sign of the step is ignored: the direction comes from the target.
    const int32_t step = stepPercent == std::numeric_limits<int32_t>::min()
                             ? 100
                             : std::min(std::abs(stepPercent), 100);
    m_fadeStep = finalOpacity < m_opacity ? -step : step;
    m_fadeTarget = finalOpacity;
    m_fadeTimer.setInterval(delayMs > kMinimumFadeMs - 1 ? delayMs : kMinimumFadeMs);
    onFadeTimer();
}

void AlphaPicture::onFadeTimer() {
    m_fadeTimer.stop();
    // A step of 0 marks that no fade is running.
    if (m_fadeStep == 0) return;
    const int32_t next = m_opacity + m_fadeStep;
    // Reaching or passing the target ends the fade, which then lands exactly on the target.
    const bool finished =
        (m_fadeStep < 0 && m_fadeTarget >= next) || (m_fadeStep > 0 && next >= m_fadeTarget);
    if (!finished) {
        setOpacity(next);
        m_fadeTimer.start();
        return;
    }
    // Cleared before the event, so that a handler can start the next fade; the event comes last
    // because nothing may follow a handler that deletes the control.
    m_fadeStep = 0;
    setOpacity(m_fadeTarget);
    if (!isUnloading() && m_pictureEvents.FadeTerminated) m_pictureEvents.FadeTerminated(m_opacity);
}

void AlphaPicture::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    // Only enabled pictures are registered with the hub; changeEvent keeps this up when the state
    // changes later.
    if (isEnabled()) hub().addRef(this);
    if (!m_image->hasImage()) return;
    ensureFrame();
    // An image without a frame gets a new layout now that the control is shown.
    if (m_look.frame().isNull()) relayout();
}

void AlphaPicture::hideEvent(QHideEvent* event) {
    Control::hideEvent(event);
    // The opacity stays where the fade had got to, and FadeTerminated is not raised.
    stopFade();
    stopExitPoll();
    if (m_hub) m_hub->removeRef(this);
}

void AlphaPicture::changeEvent(QEvent* event) {
    Control::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    if (isEnabled()) {
        hub().addRef(this);
    } else {
        stopExitPoll();
        if (m_hub) m_hub->removeRef(this);
    }
    // The hit style in the recipe depends on the enabled state, so the look has to be composed
    // again.
    redraw();
}

// ---- mouse ----

void AlphaPicture::mousePressEvent(QMouseEvent* event) {
    // A press outside the hit area goes to m_passThrough and leaves the button state untouched.
    if (!hitContains(event->position().toPoint())) {
        m_passThrough.passOn(event);
        return;
    }
    m_buttonState = int16_t(m_buttonState | MouseArguments::button(event->button()));
    Control::mousePressEvent(event);
}

void AlphaPicture::mouseReleaseEvent(QMouseEvent* event) {
    // A press that was passed on takes its release with it, even if the pointer is over the hit
    // area by now.
    if (m_passThrough.holdsPress()) {
        m_passThrough.passOn(event);
        return;
    }
    const int button = MouseArguments::button(event->button());
    m_buttonState = int16_t(m_buttonState & 0xF);
    if ((m_buttonState & button) == button) m_buttonState = int16_t(m_buttonState | button << 4);
    // The handlers run by Control may delete the picture; the click below is raised only if it
    // survived.
    QPointer<AlphaPicture> self(this);
    Control::mouseReleaseEvent(event);
    // The other buttons click the picture too; Control clicks on the left one only.
    if (self && !isUnloading() && event->button() != Qt::LeftButton &&
        hitContains(event->position().toPoint()))
        raiseClick();
}

void AlphaPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!hitContains(event->position().toPoint())) {
        m_passThrough.passOn(event);
        return;
    }
    Control::mouseDoubleClickEvent(event);
}

void AlphaPicture::mouseMoveEvent(QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    // While a passed-on press is held, its moves follow it and start no hover here.
    if (m_passThrough.holdsPress() && event->buttons() != Qt::NoButton) {
        m_passThrough.passOn(event);
        return;
    }
    QPointer<AlphaPicture> self(this);
    // Runs before the hit check, because a move onto transparent pixels has to end the hover as
    // well.
    hoverTest(local);
    if (!self) return;
    if (!hitContains(local)) {
        m_passThrough.passOn(event);
        return;
    }
    Control::mouseMoveEvent(event);
}

} // namespace korvane
