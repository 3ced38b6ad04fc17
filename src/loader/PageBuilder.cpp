#include "loader/PageBuilder.h"
#include "storage/ProjectStorage.h"

#include "loader/ElementSteps.h"
#include "loader/PageBackground.h"
#include "loader/PageFileReader.h"
#include "loader/PageFinishing.h"
#include "loader/PageZOrder.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "loader/WindowState.h"
#include "runtime/PageWindow.h"
#include "toolkit/ColourKeyShape.h"
#include "toolkit/OleColor.h"

#include <QFile>

namespace korvane::PageBuilder {

namespace {

void clearOldPage(PageWindow& window) {
    window.Picture5->Cls();
    window.Picture8->setVisibleValue(false);
    for (const char16_t* name : PageWindow::clearingOrder()) {
        // Every element above 0 goes, also past a gap in the indices: the design's pass over
        // 1 to Count - 1 would leave elements of the old page behind.
        if (AnyControlArray* array = window.controlArray(QString::fromUtf16(name)))
            array->unloadAll();
        if (QStringView(name) == u"Command1") window.pageHasPdf = false;
    }
}

void readRecords(PageWindow& window, const QString& path) {
    PageFileReader reader;
    if (!reader.open(path)) return;
    PageObjectRecord record;
    while (reader.next(record)) {
        record.Text() = window.changeVer(record.Text());
        RecordKinds::dispatch(window, record);
    }
}

void showWindow(PageWindow& window) {
    // The intro movie plays only on the first page; its player is not part of this build, so
    // the window is shown as the design does when there is no movie.
    if (window.afstme == 0) {
        window.setLeft(window.Left() + 20);
        window.setLeft(window.Left() - 20);
        window.afstme = 1;
    }
    window.Show();
    window.v.setText(QString());
}

} // namespace

bool LoadOpen(PageWindow& window) {
    PageBackground::SaveFormImageToFile(window, *window.Picture9);
    clearOldPage(window);
    window.Text1.setText(QStringLiteral("0"));

    const QString member = QStringLiteral("sys") + window.page.Text() + QStringLiteral(" .esr");
    const QString path = window.storage.extractProjectMember(member);
    if (path == ProjectStorage::kMissingMember || !QFile::exists(path)) return false;
    readRecords(window, path);
    QFile::remove(path);

    PageZOrder::setzde(window);
    if (fields::numberEquals(window.page.Text(), 1)) window.Timer3.setEnabled(true);
    PageFinishing::Command2_Click(window);
    PageBackground::apply(window);
    showWindow(window);
    if (fields::numberEquals(window.Text2.Text(), 3)) {
        ColourKeyShape().DoTransparency(window, OleColor::translate(window.BackColor()));
        window.Show();
    }
    window.Option1->setValue(true);
    WindowState::apply(window, window.Text1.Text());
    PageFinishing::Command3_Click(window);
    window.Picture9->setVisibleValue(false);
    window.Shape1->Move(0, 0, window.Width(), window.Height());
    return true;
}

} // namespace korvane::PageBuilder
