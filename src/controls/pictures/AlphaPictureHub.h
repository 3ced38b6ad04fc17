#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace korvane {

class AlphaPicture;

// The state the alpha pictures of one container share: which of them holds the hover, so that
// the pointer moving from one picture onto another gives one exit and then one enter. A hub
// lives as long as one of its pictures holds it and is released with the last one.
class AlphaPictureHub : public std::enable_shared_from_this<AlphaPictureHub> {
  public:
    ~AlphaPictureHub();
    AlphaPictureHub(const AlphaPictureHub&) = delete;
    AlphaPictureHub& operator=(const AlphaPictureHub&) = delete;

    // The hub of a container, made when its first picture asks; null gives a hub of its own.
    static std::shared_ptr<AlphaPictureHub> forContainer(QWidget* container);
    // How many containers have a hub now (released hubs are gone).
    static int liveHubCount();
    // Ends every hover held now, each with its MouseExit: the next pointer move over a picture
    // starts a hover of its own. A page shown after a build calls it, so that a hover begun on
    // one of its pictures while the build ran (when the hover's script could not change the
    // page) does not hold that picture until the pointer leaves it.
    static void endAllHovers();

    AlphaPicture* capturedControl() const { return m_captured; }
    // Handing the hover to another control (or to none) first tells the holder that it lost it.
    void setCapturedControl(AlphaPicture* control);
    void addRef(AlphaPicture* control);
    // Unregisters a control; one that held the hover loses it without being told.
    void removeRef(AlphaPicture* control);
    bool isRegistered(const AlphaPicture* control) const;

  private:
    explicit AlphaPictureHub(QWidget* container) : m_container(container) {}

    QWidget* m_container;
    AlphaPicture* m_captured = nullptr;
    std::vector<AlphaPicture*> m_registered;
};

} // namespace korvane
