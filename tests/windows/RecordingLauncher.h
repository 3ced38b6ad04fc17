#pragma once

#include "support/RecordingServices.h"

#include <QStringList>
#include <QUrl>

namespace korvane::test {

// Records what the program asked the desktop to open or start, and starts nothing.
class RecordingLauncher : public RecordingServices {
  public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool elevated;
    };
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder, bool elevated) override {
        started.push_back(Start{program, arguments, workingFolder, elevated});
        return true;
    }
    std::vector<QUrl> opened;
    std::vector<Start> started;
};

// Installs a recording launcher for one test and puts the previous services back after it.
class ScopedLauncher {
  public:
    ScopedLauncher() : m_previous(PlatformServices::install(&launcher)) {}
    ~ScopedLauncher() { PlatformServices::install(m_previous); }
    RecordingLauncher launcher;

  private:
    PlatformServices* m_previous;
};

} // namespace korvane::test
