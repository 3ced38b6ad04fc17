#pragma once

#include "core/ListModel.h"
#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

class ListModelView;

// The standard file list: the files of the folder Path whose names match Pattern, sorted by
// name without regard to case. Hidden files are listed only with Hidden, read-only files only
// with ReadOnly (on by default). Path texts go through the platform's path resolver, so
// "Data\Docs" finds the folder data/docs.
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

    int32_t ListCount() const { return m_model.ListCount(); }
    std::optional<QString> List(int index) const { return m_model.List(index); }
    int32_t ListIndex() const { return m_model.ListIndex(); }
    bool setListIndex(int32_t index) { return m_model.setListIndex(index); }
    // The selected file's name, "" without a selection.
    QString FileName() const { return m_model.List(m_model.ListIndex()).value_or(QString()); }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);

    // Reads the folder again.
    bool Refresh();

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void fontChanged() override;

  private:
    ListModel m_model;
    ListModelView* m_view;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_hidden = false;
    bool m_readOnly = true;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
};

} // namespace korvane
