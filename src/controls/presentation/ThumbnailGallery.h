#pragma once

#include "controls/presentation/GalleryGeometry.h"
#include "controls/presentation/ScriptedList.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvane {

class ActionRunner;
class GalleryScrollBar;
class PropertyBag;

// The pictures of one folder as a grid of square cells, each a framed thumbnail over its file
// name, scrolled by its own bar. A left press picks a picture and tells the host; the release
// runs the script the gallery's list attaches to that file name.
//
// Thumbnails are decoded at their reduced size on worker threads and reach the grid through the
// event loop, so the page stays responsive on a large folder and the gallery never runs the
// event loop itself. A new start or the gallery's end drops the work under way: no picture of an
// earlier folder reaches the grid, and the thumbnails of a replaced folder are released.
class ThumbnailGallery : public Control {
    Q_OBJECT
  public:
    // Files with these endings are listed; letter case does not matter. A file ending in ".jpeg"
    // is not: stored galleries were made with this list.
    static inline const QString kPattern = QStringLiteral("*.bmp;*.jpg;*.gif;*.png");
    static constexpr int32_t kSelectedEdge = 0x8B6425;

    explicit ThumbnailGallery(QWidget* parent = nullptr);
    ~ThumbnailGallery() override;

    void setActionRunner(ActionRunner* runner) { m_runner = runner; }
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }

    // Full path and file name of the picture picked by the last left press ("" for none).
    QString fileselectedname;
    QString purefilename;
    // The folder of the pictures, relative to the application folder.
    QString pathflder;
    // Fill of the picked cell, 0x00BBGGRR.
    int32_t colorselect = 0xFCE1CB;

    // Lists the folder and starts making its thumbnails, shown from the top.
    void strtload();
    // Reads the list of the pictures' scripts; a missing list leaves it empty.
    void goslid(const QString& path) { m_scripts.load(path); }
    void Refresh() {}

    // The size level 1 to 5 as text; a text that is not a whole number in that range is kept
    // but refused (false) and the level stays. It takes effect at the next start.
    const QString& Text() const { return m_levelText; }
    bool setText(const QString& text);
    int level() const { return m_level; }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    int16_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style);
    bool StoredEnabled() const { return m_storedEnabled; }
    void setStoredEnabled(bool on) { m_storedEnabled = on; }
    int16_t BackStyle() const { return m_backStyle; }
    void setBackStyle(int16_t style) { m_backStyle = style; }
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // Mouse events: Button 1 left, 2 right; X and Y pixels of the surface.
    using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;
    MouseHandler onMouseDown;
    MouseHandler onMouseUp;

    struct Entry {
        QString name;
        QImage thumbnail;
        QSize size;
    };
    const std::vector<Entry>& entries() const { return m_entries; }
    const GalleryGeometry::Layout& layout() const { return m_layout; }
    int selected() const { return m_selected; }
    int thumbnailsMade() const { return m_made; }
    // "Total : n item(s)" and the progress text ("Generating j/n-1", "" when done).
    const QString& totalCaption() const { return m_totalCaption; }
    const QString& loadingCaption() const { return m_loadingCaption; }
    GalleryScrollBar& scrollBar() const { return *m_bar; }
    // The surface as drawn now.
    QImage surfaceImage();
    // Called with the entry index as each thumbnail arrives (for tests and benchmarks).
    std::function<void(int)> onThumbnail;

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}

  private:
    struct Delivery;
    void cancelWork();
    // Takes the thumbnails the workers have made so far into the grid.
    void takeThumbnails();
    void deliver(int index, QImage thumbnail, QSize pictureSize);
    // The scroll bar's left edge, where a row of cells ends.
    int barLeft() const;
    int offset() const;
    void drawGrid(QPainter& painter);

    ActionRunner* m_runner = nullptr;
    QString m_applicationFolder;
    ScriptedList m_scripts;
    GalleryScrollBar* m_bar;
    QString m_levelText = QStringLiteral("3");
    int m_level = 3;
    int m_layoutLevel = 3;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
    int16_t m_borderStyle = 1;
    bool m_storedEnabled = false;
    int16_t m_backStyle = 0;
    QString m_caption;
    QString m_folder;
    std::vector<Entry> m_entries;
    GalleryGeometry::Layout m_layout;
    int m_selected = -1;
    int m_made = 0;
    QString m_totalCaption = QStringLiteral("Total : 0 item(s)");
    QString m_loadingCaption;
    std::shared_ptr<Delivery> m_delivery;
};

} // namespace korvane
