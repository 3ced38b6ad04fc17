#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// The drawing state a metafile's records work on, as the records of both metafile kinds (the
// 16-bit and the enhanced one) describe it: a table of pens, brushes and fonts, the selected
// ones, the text and background settings, the mapping from the records' logical coordinates to
// the picture, the current position and an open path. It draws on a picture with Qt's painter.
//
// Every call takes its arguments from outside input: coordinates and sizes are checked before
// they reach the painter, and each drawing is charged to a budget of work (the pixels it can
// cover and the points it has), so that no metafile draws for long; once the budget is spent
// the canvas draws nothing more.
class MetafileCanvas {
  public:
    struct Pen {
        int style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
        double width = 0;
        QColor colour = Qt::black;
    };
    struct Brush {
        int style = 0; // 0 solid, 1 none, 2 hatched, 3 pattern
        QColor colour = Qt::white;
        int hatch = 0;
        QImage pattern;
    };
    struct Font {
        double height = 12;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        double escapement = 0; // tenths of a degree, anticlockwise
        QString face;
    };
    struct Object {
        enum Kind { None, PenObject, BrushObject, FontObject, Other } kind = None;
        Pen pen;
        Brush brush;
        Font font;
    };

    // The mapping modes of the records.
    enum MapMode {
        Text = 1,
        LoMetric,
        HiMetric,
        LoEnglish,
        HiEnglish,
        Twips,
        Isotropic,
        Anisotropic
    };

    // Draws on target (which the caller has cleared) with a budget of work in pixels and points.
    MetafileCanvas(QImage& target, int64_t budget);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    bool exhausted() const { return m_budget <= 0; }
    // Charges work done outside the canvas (decoding a bitmap of this many pixels).
    void charge(int64_t work) { m_budget -= work; }

    // Mapping. The device is the reference device of the records; deviceToTarget places it on
    // the picture. Device units per millimetre serve the metric and English mapping modes.
    void setDeviceToTarget(const QTransform& transform);
    void setDeviceUnitsPerMillimetre(double x, double y);
    void setMapMode(int mode);
    void setWindowOrigin(QPointF origin);
    void setWindowExtent(QSizeF extent);
    void setViewportOrigin(QPointF origin);
    void setViewportExtent(QSizeF extent);
    void offsetWindowOrigin(QPointF by);
    void setWorldTransform(const QTransform& transform);
    // Mode 1 resets, 2 applies before the current transform, 3 after it, 4 replaces it.
    void modifyWorldTransform(const QTransform& transform, int mode);

    // Objects, in a table of a fixed size: an index outside it is ignored.
    void setTableSize(int size);
    int firstFreeSlot() const;
    void putObject(int index, const Object& object);
    void selectObject(int index);
    void deleteObject(int index);
    // The stock objects 0 to 17 of the records (white brush to the default fonts).
    void selectStockObject(int stock);

    // Settings.
    void setTextColour(QColor colour) { m_state.textColour = colour; }
    void setBackgroundColour(QColor colour) { m_state.backgroundColour = colour; }
    void setBackgroundMode(int mode) { m_state.opaqueBackground = mode == 2; }
    void setFillMode(int mode) { m_state.winding = mode == 2; }
    void setTextAlign(int align) { m_state.textAlign = align; }
    void saveState();
    // relative < 0 pops that many states; above 0 it is the state's number from the start.
    void restoreState(int relative);

    // Drawing in logical coordinates.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyPolyline(const std::vector<QPolygonF>& lines);
    void bezier(const QPolygonF& points);
    void bezierTo(const QPolygonF& points);
    void rectangle(const QRectF& rect);
    void roundRectangle(const QRectF& rect, QSizeF corner);
    void ellipse(const QRectF& rect);
    // kind 0 arc, 1 chord, 2 pie; the arc runs anticlockwise from start to end as seen on the
    // records' device.
    void arc(const QRectF& rect, QPointF start, QPointF end, int kind);
    void text(QPointF at, const QString& text, const std::optional<QRectF>& opaqueRect);
    void image(const QImage& picture, const QRectF& target, const QRectF& source, uint32_t rop);
    // A rectangle filled with the brush (or white or black for the whiteness and blackness
    // operations).
    void patternFill(const QRectF& rect, uint32_t rop);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();

  private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        QColor textColour = Qt::black;
        QColor backgroundColour = Qt::white;
        bool opaqueBackground = true;
        bool winding = false;
        int textAlign = 0;
        int mapMode = Text;
        QPointF windowOrigin;
        QSizeF windowExtent{1, 1};
        QPointF viewportOrigin;
        QSizeF viewportExtent{1, 1};
        QTransform world;
        QPointF position;
    };

    QTransform transform() const;
    bool charge(const QRectF& logicalBounds, int64_t points, double penWidth);
    void applyPen();
    void applyBrush();
    void drawPath(const QPainterPath& path, bool fill, bool stroke);
    void shape(const QPainterPath& path, bool fill);

    QImage& m_target;
    QPainter m_painter;
    int64_t m_budget;
    QTransform m_deviceToTarget;
    double m_unitsPerMmX = 96 / 25.4;
    double m_unitsPerMmY = 96 / 25.4;
    State m_state;
    std::vector<State> m_saved;
    std::vector<Object> m_objects;
    std::optional<QPainterPath> m_path; // the path being recorded
    QPainterPath m_closedPath;          // the last path ended
};

} // namespace korvane
