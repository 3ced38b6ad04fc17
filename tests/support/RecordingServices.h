#pragma once

#include "core/PlatformServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace korvane::test {

// Sets environment variables for one test and puts the old values back after it.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    void set(const char* name, const QByteArray& value) {
        m_saved.emplace_back(QByteArray(name), qgetenv(name));
        qputenv(name, value);
    }
    void unset(const char* name) {
        m_saved.emplace_back(QByteArray(name), qgetenv(name));
        qunsetenv(name);
    }

  private:
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

// Records message boxes (answering `answer`), font registrations, process ends and the other
// effects outside the program.
class RecordingServices : public DefaultPlatformServices {
  public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };
    int messageBox(const QString& prompt, int style, const QString& title) override {
        boxes.push_back(Box{prompt, style, title});
        return answer;
    }
    bool registerFont(const QString& nativePath) override {
        fonts.push_back(nativePath);
        return true;
    }
    // The titles of the boxes shown, in order.
    QStringList titles() const {
        QStringList all;
        for (const Box& box : boxes)
            all << box.title;
        return all;
    }
    void endProcess(int exitCode) override { endedWith.push_back(exitCode); }
    void playSound(const QString& nativePath) override { sounds.push_back(nativePath); }
    void prepareSound(const QString& nativePath) override { prepared.push_back(nativePath); }
    void setClipboardText(const QString& text) override { clipboard.push_back(text); }
    bool printWindow(QWidget& /*window*/) override {
        ++printed;
        return true;
    }
    void setAlwaysOnTop(QWidget& /*window*/, bool on) override { onTop.push_back(on); }
    bool powerOff() override {
        power.push_back(QStringLiteral("PowerOff"));
        return true;
    }
    bool reboot() override {
        power.push_back(QStringLiteral("Reboot"));
        return true;
    }
    bool setOpticalTrayOpen(bool open) override {
        tray.push_back(open);
        return true;
    }
    std::vector<Box> boxes;
    std::vector<QString> fonts;
    std::vector<int> endedWith;
    std::vector<QString> sounds;
    std::vector<QString> prepared;
    std::vector<QString> clipboard; // each setting, "" for an emptied clipboard
    int printed = 0;
    std::vector<bool> onTop;
    std::vector<QString> power;
    std::vector<bool> tray; // true: opened
    int answer = MsgBox::Ok;
};

// Installs a fake for the life of the object and puts the previous services back.
class ScopedServices {
  public:
    explicit ScopedServices(PlatformServices& services)
        : m_previous(PlatformServices::install(&services)) {}
    ~ScopedServices() { PlatformServices::install(m_previous); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

  private:
    PlatformServices* m_previous;
};

} // namespace korvane::test
