#include "loader/RecordKinds.h"

#include <QStringView>

#include <vector>

namespace korvane::RecordKinds {

namespace {

using Step = void (*)(PageSurface&, PageObjectRecord&);
struct Kind {
    const char16_t* code;
    Step step;
};

// The codes in the order they are tested: the object kinds, then the two page records. Kinds
// without a builder yet are recognised and pass over their record, as an unknown code does.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {u"obj1", pushButton},
        {u"MacBT", candyButton},
        {u"obj2", label},
        {u"txt", textBox},
        {u"picture2", flash},
        {u"WMPlayer", mediaPlayer},
        {u"metrodes1", tile},
        {u"ComboBox", comboList},
        {u"slideshow", slideShow},
        {u"rt", richText},
        {u"web", web},
        {u"picture3", counterTimer},
        {u"thumb", gallery},
        {u"file", fileList},
        {u"lnk", link},
        {u"Aap", alphaPicture},
        {u"Image", image},
        {u"gif", gif},
        {u"Shaper1", shape},
        {u"opt", option},
        {u"imageover", threePictureButton},
        {u"PDF", pdf},
        {u"bsGradientLabel1", gradientLabel},
        {u"Scroll1", scrollingText},
        {u"Label3", [](PageSurface& w, PageObjectRecord& r) { statusLine(w, r); }},
        {u"Form", [](PageSurface& w, PageObjectRecord& r) { windowRecord(w, r); }},
    };
    return all;
}

constexpr size_t kPageRecords = 2;

} // namespace

QStringList objectKindCodes() {
    QStringList codes;
    for (size_t i = 0; i + kPageRecords < kinds().size(); ++i)
        codes << QString::fromUtf16(kinds()[i].code);
    return codes;
}

bool dispatch(PageSurface& window, PageObjectRecord& record) {
    for (const Kind& kind : kinds()) {
        if (record.typeCode() == QStringView(kind.code)) {
            if (kind.step != nullptr) kind.step(window, record);
            return true;
        }
    }
    return false;
}

} // namespace korvane::RecordKinds
