#pragma once

#include "platform/PlatformServices.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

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

// A message-box fake that records every box and answers OK.
class RecordingServices : public DefaultPlatformServices {
  public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };
    int messageBox(const QString& prompt, int style, const QString& title) override {
        boxes.push_back(Box{prompt, style, title});
        return MsgBox::Ok;
    }
    std::vector<Box> boxes;
};

// A test whose registry store and XDG folders live in a temporary home, with message boxes
// recorded.
class TempRegistryHomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QByteArray root = QFile::encodeName(home.path());
        env.set("XDG_CONFIG_HOME", root + "/config");
        env.set("XDG_DATA_HOME", root + "/data");
        env.set("XDG_CACHE_HOME", root + "/cache");
        QDir().mkpath(home.file(QStringLiteral("config")));
        m_previous = PlatformServices::install(&services);
    }
    void TearDown() override { PlatformServices::install(m_previous); }

    QString registryFile() const {
        return home.file(QStringLiteral("config/korvane/registry.ini"));
    }

    TempFolder home;
    ScopedEnvironment env;
    RecordingServices services;

  private:
    PlatformServices* m_previous = nullptr;
};

} // namespace korvane::test
