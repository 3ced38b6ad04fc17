/*
 * Base fixture that redirects the XDG variables and the platform services for one test, then puts
 * the earlier services back. A derived SetUp has to call this one before it touches the store.
 */
#pragma once

#include "core/PlatformServices.h"
#include "support/RecordingServices.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korvane::test {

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
    // Has to happen before the fixture is destroyed, because the installed pointer refers to its
    // own services member.
    void TearDown() override { PlatformServices::install(m_previous); }

    QString registryFile() const {
        return home.file(QStringLiteral("config/korvane/registry.ini"));
    }

    // Declared before env, so it is destroyed after it.
    TempFolder home;
    ScopedEnvironment env;
    RecordingServices services;

  private:
    PlatformServices* m_previous = nullptr;
};

} // namespace korvane::test
