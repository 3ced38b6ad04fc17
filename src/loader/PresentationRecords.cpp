/*
 * Builds slide shows, counter timers and galleries from page records, and later gives the shows
 * and galleries their lists. A record step finds its element by the record's index, wires it to
 * the window and applies the record's fields one by one. The lists are read in separate passes
 * over the finished elements, from members named after the page and the element's index. The
 * clocks of the slide shows are switched on in a pass of their own, so building a show does not
 * start it through that switch.
 */
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/PropertyBag.h"

namespace korvane::RecordKinds {

namespace {

// The list member of a slide show or a gallery of the current page: <page><kind><index><ending>.
QString listMember(const PageSurface& window, const char* kind, int index, const char* ending) {
    // Kind "thumb", index 3 and ending ".tmb" give the page text followed by "thumb3.tmb".
    return ElementSteps::pageText(window) + QLatin1String(kind) + QString::number(index) +
           QLatin1String(ending);
}

} // namespace

void slideShow(PageSurface& window, PageObjectRecord& record) {
    SlideShow* element = ElementSteps::element(window.slideShows, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setApplicationFolder(window.appFolder.Text());
    element->setActionRunner(window.actionRunner());
    // A new show starts from the settings of the page's template show.
    if (const SlideShow* templ = window.slideShows(0); templ != nullptr && templ != element) {
        // The template's properties go in before the record's fields are applied, so that the
        // record's own values win; copied later, they would overwrite them.
        PropertyBag bag;
        templ->writeProperties(bag);
        element->readProperties(bag);
    }
    element->setTag(record.text());
    geometryShowing(*element, record);
    applyProperty(*element, "Interval", record.param(8));
    applyProperty(*element, "trnsname", record.param(9));
    applyProperty(*element, "FPath", record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    applyProperty(*element, "StartPlayv", record.param(12));
}

void counterTimer(PageSurface& window, PageObjectRecord& record) {
    CounterTimer* element = ElementSteps::element(window.counterTimers, record.index());
    if (element == nullptr) return;
    // The tick reaches the window's handler with the element's index.
    const int index = element->Index();
    // The window is captured by reference and must outlive the element's ticks. Its handler is
    // looked up at each tick, so it may be set after the record is built.
    element->onTimer = [&window, index] {
        if (window.counterTimerTick) window.counterTimerTick(index);
    };
    ElementSteps::applyProperty(*element, "Text", record.text());
    element->setTag(record.param(8));
}

void gallery(PageSurface& window, PageObjectRecord& record) {
    ThumbnailGallery* element = ElementSteps::element(window.galleries, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    using fields::kProps;
    using fields::part;
    element->setApplicationFolder(window.appFolder.Text());
    element->setActionRunner(window.actionRunner());
    // A press reaches the window's handler as the element's MouseDown.
    element->onMouseDown = [element](int button, int shift, float x, float y) {
        element->raiseMouseDown(button, shift, x, y);
    };
    element->pathflder = record.text();
    geometryShowing(*element, record);
    applyProperty(*element, "FontName", record.param(8));
    applyProperty(*element, "FontBold", record.param(9));
    // Fields 10 to 12 each carry two settings: "12**qk**0" in field 10 gives size 12 and character
    // set 0. With "12" alone the second part has no value.
    applyPropertyPart(*element, "FontSize", part(record.param(10), kProps, 0));
    applyPropertyPart(*element, "FontCharset", part(record.param(10), kProps, 1));
    applyPropertyPart(*element, "BackColor", part(record.param(11), kProps, 0));
    applyPropertyPart(*element, "BorderStyle", part(record.param(11), kProps, 1));
    applyPropertyPart(*element, "ForeColor", part(record.param(12), kProps, 0));
    applyPropertyPart(*element, "colorselect", part(record.param(12), kProps, 1));
    applyProperty(*element, "Text", record.param(13));
    element->setTag(record.param(14));
}

void fillSlideShowLists(PageSurface& window) {
    const int count = window.slideShows.count();
    // Counting starts at 1 because element 0 is the template, and an index without an element is
    // skipped.
    for (int i = 1; i < count; ++i) {
        SlideShow* show = window.slideShows(i);
        if (show == nullptr) continue;
        // A missing member is a missing list: the show's list is emptied and nothing is read or
        // deleted under the name the archive gives for it.
        bool found = false;
        // The callback sets a local flag that is read right after this call, so it has to run
        // before withMember returns.
        ElementSteps::withMember(window, listMember(window, "sld", i, ".sld"),
                                 [show, &found](const QString& path) {
                                     show->goslid(path);
                                     found = true;
                                 });
        if (!found) show->goslid(QString());
    }
}

void startSlideShows(PageSurface& window) {
    const int count = window.slideShows.count();
    for (int i = 1; i < count; ++i) {
        if (SlideShow* show = window.slideShows(i)) show->setStartPlay(true);
    }
}

// Works like fillSlideShowLists, with one more step for each gallery.
void fillGalleries(PageSurface& window) {
    const int count = window.galleries.count();
    for (int i = 1; i < count; ++i) {
        ThumbnailGallery* gallery = window.galleries(i);
        if (gallery == nullptr) continue;
        bool found = false;
        ElementSteps::withMember(window, listMember(window, "thumb", i, ".tmb"),
                                 [gallery, &found](const QString& path) {
                                     gallery->goslid(path);
                                     found = true;
                                 });
        if (!found) gallery->goslid(QString());
        // Runs whether or not the member was found, and after goslid in both cases, so the list is
        // set or emptied before loading starts.
        gallery->strtload();
    }
}

} // namespace korvane::RecordKinds
