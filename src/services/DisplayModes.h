#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace korvane {

// Reads and switches the display mode of the primary output. The real one drives the xrandr
// program when an X display has it; without it nothing can be read and nothing changes. Tests
// install a fake.
class DisplayModes {
  public:
    virtual ~DisplayModes();
    virtual std::optional<QSize> current() = 0;
    // True when the output offers the mode.
    virtual bool offers(QSize mode) = 0;
    virtual bool apply(QSize mode) = 0;

    static DisplayModes& instance();
    // Replaces the backend (nullptr puts the real one back); the caller keeps ownership.
    static void install(DisplayModes* modes);
};

// The backend over xrandr. Its arguments are passed as a list, never through a shell.
class XrandrDisplayModes : public DisplayModes {
  public:
    std::optional<QSize> current() override;
    bool offers(QSize mode) override;
    bool apply(QSize mode) override;

  private:
    struct Output {
        QString name;
        std::optional<QSize> current;
        QList<QSize> modes;
    };
    std::optional<Output> primaryOutput();
};

} // namespace korvane
