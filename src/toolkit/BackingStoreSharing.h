#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

class QWindow;

namespace korvane {

// Whether a window's backing store shares its pixels with the display server, found out once per
// window and size of the store's picture. A shared store (X11's shared memory) sends at each flush
// what its pixels hold then, so a write into it reaches the screen without a paint's begin, whose
// wait until the server has read the last send costs a round trip to the server and two thread
// switches. A store of which the server keeps a copy sends only what a paint's begin announced.
class BackingStoreSharing : public QObject {
    Q_OBJECT
  public:
    enum class Sharing { Unknown, Shared, Copied };

    // The record of a window, made at the first call; it ends with the window.
    static BackingStoreSharing& of(QWindow& window);

    // What was found out for the store's picture of that size (in device pixels); Unknown for
    // another size.
    Sharing sharing(const QSize& pixels) const {
        return pixels == m_size ? m_sharing : Sharing::Unknown;
    }
    void learn(const QSize& pixels, Sharing sharing);

    // The verdict on a write that was sent without a paint's begin: the store's pixels before
    // and after the write, and the screen's over the same area after the send. Shared when every
    // opaque pixel the write changed shows on the screen, Copied when one does not (or the
    // screen could not be read), Unknown when the write changed no opaque pixel.
    static Sharing judge(const QImage& before, const QImage& after, const QImage& onScreen);

  private:
    explicit BackingStoreSharing(QWindow& window);

    QSize m_size;
    Sharing m_sharing = Sharing::Unknown;
};

} // namespace korvane
