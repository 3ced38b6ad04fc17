/*
 * Keeps a model of a folder's matching file names and shows it through a child view that fills the
 * control. The setters for folder, pattern and file kinds only mark the listing stale, and a
 * visible box reads the folder at once. Everything that reads entries or the selection passes
 * through listed(), which reads the folder first when needed. readFolder() refills the shared
 * model, so its const callers change only the mutable cache.
 */
#include "toolkit/FileListBox.h"

#include "core/PathResolver.h"
#include "toolkit/FieldColors.h"
#include "toolkit/FileNamePattern.h"
#include "toolkit/ListModelView.h"

#include <QDir>
#include <QFileInfo>

namespace korvane {

FileListBox::FileListBox(QWidget* parent)
    : Control(parent), m_view(new ListModelView(m_model, this)), m_path(QDir::currentPath()) {
    m_model.setChangeHandler([this] { m_view->refresh(); });
    connect(m_view, &ListModelView::userSelected, this, [this] { raiseClick(); });
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

bool FileListBox::setPath(const QString& path) {
    const QString resolved = PathResolver::resolve(path);
    const QFileInfo folder(resolved);
    if (resolved.isEmpty() || !folder.isDir() || !folder.isReadable()) return false;
    // Cleaning folds ".." and drops a trailing separator: "/data/docs/../img/" is kept as
    // "/data/img".
    m_path = QDir::cleanPath(folder.absoluteFilePath());
    invalidate();
    return true;
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    invalidate();
}

void FileListBox::setHidden(bool on) {
    m_hidden = on;
    invalidate();
}

void FileListBox::setReadOnly(bool on) {
    m_readOnly = on;
    invalidate();
}

bool FileListBox::Refresh() {
    return readFolder();
}

ListModel& FileListBox::listed() const {
    if (m_stale) readFolder();
    return m_model;
}

void FileListBox::invalidate() {
    m_stale = true;
    if (isVisible()) readFolder();
}

bool FileListBox::readFolder() const {
    // Cleared before the folder is checked: if it has vanished, the old entries stay and are not
    // looked up again until a setting changes or Refresh is called.
    m_stale = false;
    QDir folder(m_path);
    if (!folder.exists()) return false;
    QDir::Filters filters = QDir::Files;
    if (m_hidden) filters |= QDir::Hidden;
    const FileNamePattern pattern(m_pattern);
    // The view is redrawn once for the whole listing, not once for every name: a folder of
    // thousands of files would otherwise hold the program for many seconds.
    m_model.setChangeHandler({});
    m_model.Clear();
    const QFileInfoList entries = folder.entryInfoList(filters, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // Read-only means that this process may not write the file, whatever the reason.
        if (!m_readOnly && !entry.isWritable()) continue;
        if (pattern.matches(entry.fileName()) && !m_model.AddItem(entry.fileName()))
            break; // the list is full
    }
    // Puts back the constructor's handler, without which later changes to the model would not
    // reach the view. The early return above comes before the handler is taken off.
    m_model.setChangeHandler([this] { m_view->refresh(); });
    m_view->refresh();
    return true;
}

void FileListBox::setBackColor(int32_t colour) {
    m_backColor = colour;
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

void FileListBox::setForeColor(int32_t colour) {
    m_foreColor = colour;
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

void FileListBox::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
}

// Catches up with settings made while the box was hidden, when invalidate() only marked the
// listing stale.
void FileListBox::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    listed();
}

void FileListBox::fontChanged() {
    m_view->setFont(font());
}

// Built on the first call and shared by all boxes, so the entries hold member pointers and take
// the box as an argument.
const PropertyTable& FileListBox::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<FileListBox>("Hidden", &FileListBox::Hidden, &FileListBox::setHidden)
            .add<FileListBox>("ReadOnly", &FileListBox::ReadOnly, &FileListBox::setReadOnly)
            .add<FileListBox>("Pattern", &FileListBox::Pattern, &FileListBox::setPattern)
            .add<FileListBox>("Path", &FileListBox::Path, &FileListBox::setPath, false)
            .add<FileListBox>("BackColor", &FileListBox::BackColor, &FileListBox::setBackColor)
            .add<FileListBox>("ForeColor", &FileListBox::ForeColor, &FileListBox::setForeColor)
            .add<FileListBox>("ListIndex", &FileListBox::ListIndex, &FileListBox::setListIndex,
                              false);
        t.addReadOnly<FileListBox>("ListCount", &FileListBox::ListCount);
        t.addReadOnly<FileListBox>("FileName", &FileListBox::FileName);
        Control::addFontProperties(t);
        t.addMethod<FileListBox>(
            "List", [](FileListBox& box, const QVariantList& args) -> std::optional<QVariant> {
                // Needs exactly one argument that converts to an integer; otherwise the call fails
                // with std::nullopt, as it does when List has no item for the index.
                const auto index = args.size() == 1 ? vconv::toInteger(args.at(0)) : std::nullopt;
                const auto item = index ? box.List(*index) : std::nullopt;
                if (!item) return std::nullopt;
                return QVariant(*item);
            });
        t.addMethod<FileListBox>(
            "Refresh", [](FileListBox& box, const QVariantList&) -> std::optional<QVariant> {
                if (!box.Refresh()) return std::nullopt;
                // An empty QVariant reports success without a result, which keeps it apart from
                // the std::nullopt of a failed read.
                return QVariant();
            });
        return t;
    }();
    return table;
}

} // namespace korvane
