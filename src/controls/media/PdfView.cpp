/*
 * Shows one PDF document with a toolbar of page buttons above it. LoadFile empties the viewer,
 * checks and opens the file, then goes to page 0; the four page methods pass through goTo, which
 * clamps the page and refreshes the label. Printing hands the resolved path, not the open
 * document, to a PdfPrintJob, so the view can go on drawing meanwhile. The methods are also
 * offered by name through propertyTable.
 */
#include "controls/media/PdfView.h"

#include "controls/media/PdfPrintJob.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kToolbarHeight = 24;

} // namespace

// The buttons and the label take m_toolbar as their parent in this list, so the class must keep
// declaring m_toolbar before them.
PdfView::PdfView(QWidget* parent)
    : Control(parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this)),
      m_toolbar(new QWidget(this)), m_previous(new QPushButton(QStringLiteral("<"), m_toolbar)),
      m_next(new QPushButton(QStringLiteral(">"), m_toolbar)), m_pageLabel(new QLabel(m_toolbar)) {
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::SinglePage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(2, 1, 2, 1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_pageLabel, 1);
    connect(m_previous, &QPushButton::clicked, this, &PdfView::gotoPreviousPage);
    connect(m_next, &QPushButton::clicked, this, &PdfView::gotoNextPage);
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &PdfView::showPageNumber);
    placeChildren();
}

PdfView::~PdfView() = default;

bool PdfView::LoadFile(const QString& path) {
    m_document->close();
    m_fileName.clear();
    m_path.clear();
    showPageNumber();
    if (path.isEmpty()) return false;
    const QString native = PathResolver::resolve(path);
    const QFileInfo info(native);
    if (!info.isFile() || info.size() > kMaxFileBytes) return false;
    if (m_document->load(native) != QPdfDocument::Error::None || m_document->pageCount() <= 0) {
        m_document->close();
        return false;
    }
    m_fileName = info.fileName();
    m_path = native;
    goTo(0);
    return true;
}

int PdfView::pageCount() const {
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

int PdfView::currentPage() const {
    return pageCount() > 0 ? m_view->pageNavigator()->currentPage() : -1;
}

// Clamping lets the callers ask for a page past either end: with 5 pages, next on page 4 asks for
// 5 and stays on 4, previous on page 0 asks for -1 and stays on 0. The early return keeps clamp
// from an upper bound of -1.
void PdfView::goTo(int page) {
    const int count = pageCount();
    if (count <= 0) return;
    m_view->pageNavigator()->jump(std::clamp(page, 0, count - 1), QPointF());
    // Written here as well as on the navigator's signal: a new document may open on the page
    // number already current, and then only the total changes.
    showPageNumber();
}

void PdfView::gotoNextPage() {
    goTo(currentPage() + 1);
}

void PdfView::gotoPreviousPage() {
    goTo(currentPage() - 1);
}

void PdfView::gotoFirstPage() {
    goTo(0);
}

void PdfView::gotoLastPage() {
    goTo(pageCount() - 1);
}

void PdfView::printWithDialog() {
    const int count = pageCount();
    if (count <= 0) return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_fileName);
    // The dialog waits for the user while other events run: a script may unload this viewer
    // meanwhile, and then nothing is printed.
    const QPointer<PdfView> alive(this);
    // The answer is tested first and alive second, before a member is touched: after the dialog
    // this object may be gone.
    if (!PlatformServices::current().choosePrinter(*printer, count, this) || alive.isNull()) return;
    if (pageCount() <= 0) return;
    // The job has no parent, so it is not deleted with this view; the QPointer goes null when the
    // job deletes itself.
    m_printJob = PdfPrintJob::start(m_path, std::move(printer), currentPage(), this);
}

PdfPrintJob* PdfView::printJob() const {
    return m_printJob.data();
}

void PdfView::setShowToolbar(int16_t on) {
    m_toolbarShown = on != 0;
    placeChildren();
}

void PdfView::setShowScrollbars(int16_t on) {
    m_scrollbarsShown = on != 0;
    const auto policy = m_scrollbarsShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_view->setHorizontalScrollBarPolicy(policy);
    m_view->setVerticalScrollBarPolicy(policy);
}

void PdfView::showPageNumber() {
    const int count = pageCount();
    // Pages count from 0 inside and from 1 on the label: page 0 of 12 reads "1 / 12".
    m_pageLabel->setText(count > 0 ? QStringLiteral("%1 / %2").arg(currentPage() + 1).arg(count)
                                   : QString());
}

// No layout manages the two children, so this must run after a change of size or of the toolbar.
// At a height of 300 the view gets 276 below the bar; at 10 it gets 0, not -14.
void PdfView::placeChildren() {
    const int bar = m_toolbarShown ? kToolbarHeight : 0;
    m_toolbar->setVisible(m_toolbarShown);
    m_toolbar->setGeometry(0, 0, width(), bar);
    m_view->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void PdfView::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    placeChildren();
}

const PropertyTable& PdfView::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        using Call = std::function<std::optional<QVariant>(PdfView&, const QVariantList&)>;
        // Arguments to these calls are ignored. The empty QVariant means done without a result,
        // unlike nullopt, which the wrappers below return for arguments that do not fit.
        const auto plain = [](void (PdfView::*call)()) {
            return Call([call](PdfView& view, const QVariantList&) -> std::optional<QVariant> {
                (view.*call)();
                return QVariant();
            });
        };
        t.addMethod<PdfView>("gotoNextPage", plain(&PdfView::gotoNextPage))
            .addMethod<PdfView>("gotoPreviousPage", plain(&PdfView::gotoPreviousPage))
            .addMethod<PdfView>("gotoFirstPage", plain(&PdfView::gotoFirstPage))
            .addMethod<PdfView>("gotoLastPage", plain(&PdfView::gotoLastPage))
            .addMethod<PdfView>("printWithDialog", plain(&PdfView::printWithDialog));
        t.addMethod<PdfView>(
            "LoadFile",
            Call([](PdfView& view, const QVariantList& args) -> std::optional<QVariant> {
                if (args.size() != 1) return std::nullopt;
                return QVariant(view.LoadFile(args.at(0).toString()));
            }));
        const auto flag = [](void (PdfView::*call)(int16_t)) {
            return Call([call](PdfView& view, const QVariantList& args) -> std::optional<QVariant> {
                const auto value = args.size() == 1 ? vconv::toInteger(args.at(0)) : std::nullopt;
                if (!value) return std::nullopt;
                (view.*call)(*value);
                return QVariant();
            });
        };
        t.addMethod<PdfView>("setShowToolbar", flag(&PdfView::setShowToolbar))
            .addMethod<PdfView>("setShowScrollbars", flag(&PdfView::setShowScrollbars));
        return t;
    }();
    return table;
}

} // namespace korvane
