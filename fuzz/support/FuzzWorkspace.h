#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace korvane::fuzz {

// A private folder for one fuzzing process. Readers that take files get their input written
// here; the application folder, the extraction folder and the user's configuration folder point
// into it, so that a run touches nothing of the user's and every run starts from an empty folder.
class FuzzWorkspace {
  public:
    static FuzzWorkspace& instance();

    // The folder's native path, without a trailing separator.
    QString folder() const { return m_dir.path(); }
    // Writes the bytes as the file `name` of the folder (replacing it) and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    QString writeFile(const QString& name, const uint8_t* data, size_t size) const;
    // Deletes every extracted member, so that the folder does not grow over a run.
    void clearExtractions() const;

  private:
    FuzzWorkspace();
    QTemporaryDir m_dir;
};

} // namespace korvane::fuzz
