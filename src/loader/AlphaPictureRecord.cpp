#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/HandCursor.h"
#include "loader/PictureMembers.h"
#include "loader/PointerHold.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/ButtonPackPicture.h"
#include "runtime/PageSurface.h"
#include "toolkit/FontChangeHold.h"

#include <QCoreApplication>

namespace korvane::RecordKinds {

namespace {

using PictureMembers::kPackMode;
constexpr int kLightMode = 1;

// Navigation waits while a picture is built, also when a step leaves early.
class BuildingFlag {
  public:
    explicit BuildingFlag(PageSurface& window) : m_window(window) {
        m_window.setBuildingAlphaPicture(true);
    }
    ~BuildingFlag() { m_window.setBuildingAlphaPicture(false); }
    BuildingFlag(const BuildingFlag&) = delete;
    BuildingFlag& operator=(const BuildingFlag&) = delete;

  private:
    PageSurface& m_window;
};

// The member name after the marker; the text before it stays the tooltip.
QString takeMemberName(AlphaPicture& element) {
    const auto named = PictureMembers::alphaPictureNamed(element.ToolTipText());
    if (!named) return QString();
    element.setToolTipText(named->tip);
    return named->member;
}

void loadPicture(PageSurface& window, AlphaPicture& element, const QString& named,
                 const QString& defaultMember) {
    const QString member = named.isEmpty() ? defaultMember : named;
    if (element.ImageMode() == kPackMode) {
        ButtonPackPicture::load(window, element, member, QStringLiteral("normal.png"), false);
    } else {
        ElementSteps::withMemberPicture(
            window, member,
            [&](const QByteArray& bytes, const DecodedPicture* decoded) {
                if (decoded != nullptr)
                    element.LoadImage_FromDecoded(bytes, *decoded);
                else
                    element.LoadImage_FromArray(bytes);
            },
            [&](const QString& path) { element.LoadImage_FromFile(path); });
    }
    // The default member's copy never stays behind, also when another member was shown. A
    // picture read from the default member itself left none; a pack's copy stays until here.
    if (element.ImageMode() == kPackMode || member != defaultMember)
        ElementSteps::withMemberBytes(
            window, defaultMember, [](const QByteArray&) {}, [](const QString&) {});
}

void applySettings(PageSurface& window, AlphaPicture& element, const QString& list) {
    using ElementSteps::applyPropertyPart;
    const QStringList parts = list.split(fields::kProps);
    const auto part = [&](int n) { return fields::part(parts, n); };
    // The caption's font parts reach it as one font, once the list is applied.
    const FontChangeHold oneFont(element);
    applyPropertyPart(element, "ScaleMethod", part(0));
    applyPropertyPart(element, "ImageMode", part(1));
    if (applyPropertyPart(element, "Caption", part(2))) {
        QString caption = element.Caption();
        const QString written = caption;
        const QString expanded = window.variables.expandPageText(caption);
        if (expanded != written) element.setCaption(expanded);
    }
    applyPropertyPart(element, "ForeColor", part(3));
    if (const auto font = part(4); font && window.isFontInstalled(*font))
        element.setFontName(*font);
    applyPropertyPart(element, "FontSize", part(5));
    applyPropertyPart(element, "FontBold", part(6));
    applyPropertyPart(element, "FontUnderline", part(7));
    applyPropertyPart(element, "FontItalic", part(8));
    applyPropertyPart(element, "ShadowEnabled", part(9));
    applyPropertyPart(element, "ShadowColor", part(10));
    applyPropertyPart(element, "ShadowDepth", part(11));
    applyPropertyPart(element, "ShadowOffsetX", part(12));
    applyPropertyPart(element, "ShadowOffsetY", part(13));
    applyPropertyPart(element, "ShadowOpacity", part(14));
    applyPropertyPart(element, "FontCharset", part(15));
    applyPropertyPart(element, "Mirror", part(16));
}

void handCursor(AlphaPicture& element) {
    element.setMousePointer(99);
    element.setMouseIcon(HandCursor::picture());
}

} // namespace

void alphaPicture(PageSurface& window, PageObjectRecord& record) {
    AlphaPicture* element = ElementSteps::element(window.alphaPictures, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    const BuildingFlag building(window);
    // The tooltip keeps its visibility flag until the page is revealed.
    element->setToolTipText(record.text());
    const QString memberName = takeMemberName(*element);
    const QString& settings = record.param(14);
    applyPropertyPart(*element, "ImageMode", fields::part(settings, fields::kProps, 1));
    loadPicture(window, *element, memberName,
                ButtonPackPicture::defaultMember(window, record.index()));
    element->ZOrder(0);
    applyProperty(*element, "Left", record.left());
    applyProperty(*element, "Top", record.top());
    element->setVisibleValue(false);
    applyProperty(*element, "Height", record.height());
    applyProperty(*element, "Width", record.width());
    applyProperty(*element, "AutoSize", record.param(8));
    if (!record.param(9).isEmpty()) applyProperty(*element, "Opacity", record.param(9));
    if (record.param(10) != u"NULL") {
        // The key acts on the picture already loaded.
        element->setMaskUsed(1);
        applyProperty(*element, "MaskColor", record.param(10));
    }
    element->setTag(record.param(13));
    if (settings.size() <= 4) {
        applyProperty(*element, "ScaleMethod", settings);
    } else {
        applySettings(window, *element, settings);
        if (element->ImageMode() == kPackMode) handCursor(*element);
        if (element->ImageMode() == kLightMode) {
            // A light-and-press button always has its soft shadow, whatever the list said.
            element->setShadowEnabled(true);
            element->setShadowOpacity(15);
            handCursor(*element);
        }
        element->Refresh();
    }
    // Pending events run: paint, timers, a close request. The user's clicks and keys wait for
    // the finished page, so no script of an object runs while the page is half built.
    PointerHold::releaseAll();
    QCoreApplication::processEvents();
    PointerHold::resumeAll();
}

} // namespace korvane::RecordKinds
