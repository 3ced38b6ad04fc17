#include "loader/RecordKinds.h"

#include <QStringView>

namespace korvane::RecordKinds {

bool dispatch(PageSurface& window, PageObjectRecord& record) {
    // The codes in the order they are tested. Kinds without a builder yet are recognised
    // and pass over their record, as an unknown code does.
    using Step = void (*)(PageSurface&, PageObjectRecord&);
    struct Kind {
        const char16_t* code;
        Step step;
    };
    static const Kind kinds[] = {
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
    for (const Kind& kind : kinds) {
        if (record.typeCode() == QStringView(kind.code)) {
            if (kind.step != nullptr) kind.step(window, record);
            return true;
        }
    }
    return false;
}

} // namespace korvane::RecordKinds
