#pragma once

#include "controls/presentation/PictureFolder.h"
#include "controls/presentation/ScriptedList.h"
#include "toolkit/Control.h"
#include "toolkit/Timer.h"

#include <QImage>

#include <cstdint>

namespace korvane {

class ActionRunner;
class PropertyBag;

// A slide show: the pictures of one folder of the application, one after another, each fitted
// into the control on its back colour, every change played with a transition. It advances on
// its own clock or one picture at a time on request, wraps at both ends, and a click on the
// shown picture runs the script its list attaches to that picture's file name.
//
// A picture that cannot be read (corrupt, truncated, too large) shows as an empty slide of the
// back colour and the show goes on. An advance asked for while one is drawing is ignored.
class SlideShow : public Control {
    Q_OBJECT
  public:
    // Files with these endings are shown; letter case does not matter. Stored shows were made
    // with this list, whose fourth ending is "jpge": a file ending in ".jpeg" is never shown.
    static inline const QString kPattern = QStringLiteral("*.jpg;*.bmp;*.gif;*.jpge;*.wmf");
    // The clock's interval right after Interval is set, so that a running show changes soon.
    static constexpr int kFirstTickMs = 5;

    explicit SlideShow(QWidget* parent = nullptr);

    void setActionRunner(ActionRunner* runner) { m_runner = runner; }
    // The application folder the show's folder is relative to.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }

    // Playing allowed: a clock tick while it is false stops the clock.
    bool StartPlayv = false;

    // Whether the clock runs; setting it starts or stops the clock.
    bool StartPlay() const { return m_clock.Enabled(); }
    void setStartPlay(bool on) { m_clock.setEnabled(on); }
    // The clock's current interval; setting it keeps the milliseconds between pictures and lets
    // the next tick come after kFirstTickMs.
    int32_t Interval() const { return m_clock.Interval(); }
    void setInterval(int32_t milliseconds);
    int32_t storedInterval() const { return m_storedInterval; }
    const QString& trnsname() const { return m_transition; }
    void settrnsname(const QString& code) { m_transition = code; }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    // The folder, relative to the application folder; read again at the next advance.
    const QString& FPath() const { return m_folder; }
    void setFPath(const QString& folder) { m_folder = folder; }

    // Reads the list of the pictures' scripts; a missing list leaves it empty.
    void goslid(const QString& path) { m_scripts.load(path); }
    void nextp();
    void backp();
    void playp() { m_clock.setEnabled(true); }
    // Plays the transition named by trnsname from the shown picture to the prepared next one.
    void trns();

    // The clock's handler.
    void onClockTick();

    // The index and file name of the picture shown last (-1 and "" before the first).
    int shownIndex() const { return m_index; }
    const QString& shownName() const { return m_name; }
    // The picture on the control now.
    const QImage& shownImage() const { return m_shown; }
    const QStringList& files() const { return m_listing.names; }
    const ScriptedList& scripts() const { return m_scripts; }
    Timer& clock() { return m_clock; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void clickedByUser() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Lists the folder again when it may have changed; a folder that cannot be read keeps the
    // last listing. Returns whether it could be read.
    bool listFolder();
    void advance(int direction);
    QImage fittedEntry(int index) const;
    QImage blankSlide() const;

    ActionRunner* m_runner = nullptr;
    QString m_applicationFolder;
    Timer m_clock;
    int32_t m_storedInterval = 0;
    QString m_transition = QStringLiteral("wd");
    int32_t m_backColor = int32_t(0x8000000F);
    QString m_folder;
    PictureFolder::Listing m_listing;
    ScriptedList m_scripts;
    int m_index = -1;
    QString m_name;
    QImage m_shown;
    QImage m_next;
    bool m_advancing = false;
};

} // namespace korvane
