#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace korvane::test {

// A temporary folder that lives as long as the test; files are written into it by name.
class TempFolder {
  public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Writes bytes to a file of the folder (creating sub-folders) and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

  private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path);

// Whether threads of this process (or of the process `processId`) carry the name given (the
// system's thread name). Threads take their names and go a moment after they are started or
// stopped: the answer waits up to withinMs for `some` to hold.
bool threadsNamed(const QByteArray& name, bool some, int withinMs, qint64 processId = 0);
// How many threads of this process (or of the process `processId`) carry the name given now.
int threadsNamedNow(const QByteArray& name, qint64 processId = 0);

} // namespace korvane::test
