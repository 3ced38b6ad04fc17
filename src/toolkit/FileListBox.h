#pragma once

#include "core/ListModel.h"
#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

class ListModelView;

// The standard file list: the files of the folder Path whose names match Pattern, sorted by
// name without regard to case. Hidden files are listed only with Hidden, read-only files only
// with ReadOnly (on by default). Path texts go through the platform's path resolver, so
// "Data\Docs" finds the folder data/docs. The folder is read when the list is first shown or its
// entries are first asked for, and again after a setting that changes what it lists: a list that
// is never looked at (a window's design-time template) never reads a folder.
class FileListBox : public Control {
    Q_OBJECT
  public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The folder as this system names it, without a trailing separator (except the root).
    const QString& Path() const { return m_path; }
    // A folder that does not exist or cannot be read is refused and the list left as it was.
    bool setPath(const QString& path);
    const QString& Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    bool Hidden() const { return m_hidden; }
    void setHidden(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    int32_t ListCount() const { return listed().ListCount(); }
    std::optional<QString> List(int index) const { return listed().List(index); }
    int32_t ListIndex() const { return listed().ListIndex(); }
    bool setListIndex(int32_t index) { return listed().setListIndex(index); }
    // The selected file's name, "" without a selection.
    QString FileName() const { return listed().List(listed().ListIndex()).value_or(QString()); }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);

    // Reads the folder again, now.
    bool Refresh();

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void fontChanged() override;

  private:
    // The model with the folder's entries, reading the folder first if the listing is stale.
    ListModel& listed() const;
    // The listing no longer matches the settings: a shown list reads the folder now, any other
    // list when its entries are next asked for.
    void invalidate();
    bool readFolder() const;

    // The listing is a cache of the folder's entries, filled by reading members that are const.
    mutable ListModel m_model;
    mutable bool m_stale = true;
    ListModelView* m_view;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_hidden = false;
    bool m_readOnly = true;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
};

} // namespace korvane
