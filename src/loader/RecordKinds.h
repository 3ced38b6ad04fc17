#pragma once

#include "loader/PageObjectRecord.h"

#include <QStringList>

namespace korvane {

class PageSurface;

// The record steps of each object kind and of the two page records. Each runs its steps in the
// documented order, skipping a step that fails.
namespace RecordKinds {

void label(PageSurface& window, PageObjectRecord& record);         // "obj2"
void image(PageSurface& window, PageObjectRecord& record);         // "Image"
void option(PageSurface& window, PageObjectRecord& record);        // "opt"
void pushButton(PageSurface& window, PageObjectRecord& record);    // "obj1"
void candyButton(PageSurface& window, PageObjectRecord& record);   // "MacBT"
void textBox(PageSurface& window, PageObjectRecord& record);       // "txt"
void link(PageSurface& window, PageObjectRecord& record);          // "lnk"
void gradientLabel(PageSurface& window, PageObjectRecord& record); // "bsGradientLabel1"
void scrollingText(PageSurface& window, PageObjectRecord& record); // "Scroll1"
void richText(PageSurface& window, PageObjectRecord& record);      // "rt"
void comboList(PageSurface& window, PageObjectRecord& record);     // "ComboBox"
void fileList(PageSurface& window, PageObjectRecord& record);      // "file"
// After all records and the z-order: each combo list (elements 1 to count - 1) gets the entries
// of its member <page>cmb<index>.cmb, and its box shows its Tag.
void fillComboLists(PageSurface& window);
void alphaPicture(PageSurface& window, PageObjectRecord& record); // "Aap"
void gif(PageSurface& window, PageObjectRecord& record);          // "gif"
void shape(PageSurface& window, PageObjectRecord& record);        // "Shaper1"
void mediaPlayer(PageSurface& window, PageObjectRecord& record);  // "WMPlayer"
void flash(PageSurface& window, PageObjectRecord& record);        // "picture2"
void web(PageSurface& window, PageObjectRecord& record);          // "web"
void pdf(PageSurface& window, PageObjectRecord& record);          // "PDF"
// The finishing step of a page with a PDF record: the viewer's switches, and the viewer shown
// in front when the record names a document.
void pdfFinishing(PageSurface& window);
void slideShow(PageSurface& window, PageObjectRecord& record);    // "slideshow"
void counterTimer(PageSurface& window, PageObjectRecord& record); // "picture3"
void gallery(PageSurface& window, PageObjectRecord& record);      // "thumb"
// After all records: each slide show (elements 1 to count - 1) reads its list member
// <page>sld<index>.sld; a missing member leaves its list empty.
void fillSlideShowLists(PageSurface& window);
// At the reveal: the clock of every slide show is switched on.
void startSlideShows(PageSurface& window);
// After the reveal: each gallery reads its list member <page>thumb<index>.tmb and lists its
// folder.
void fillGalleries(PageSurface& window);
void tile(PageSurface& window, PageObjectRecord& record);               // "metrodes1"
void threePictureButton(PageSurface& window, PageObjectRecord& record); // "imageover"
void statusLine(PageSurface& window, const PageObjectRecord& record);   // "Label3"
void windowRecord(PageSurface& window, const PageObjectRecord& record); // "Form"

// Runs the steps of the record's kind; codes are compared exactly, in the documented order.
// Kinds whose control does not exist in this build, and unknown codes, build nothing. False for
// an unknown code.
bool dispatch(PageSurface& window, PageObjectRecord& record);
// The codes of the 24 object kinds, in the order dispatch tests them.
QStringList objectKindCodes();

} // namespace RecordKinds
} // namespace korvane
