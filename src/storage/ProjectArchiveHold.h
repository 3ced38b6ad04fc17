#pragma once

#include "storage/ProjectStorage.h"

namespace korvane {

// Keeps the project archive open for as long as it lives, so that the look-ups of a page build
// open the file and read its header once, not once per member.
class ProjectArchiveHold {
  public:
    explicit ProjectArchiveHold(ProjectStorage& storage) : m_storage(storage) {
        m_storage.holdProjectArchive();
    }
    ~ProjectArchiveHold() { m_storage.releaseProjectArchive(); }
    ProjectArchiveHold(const ProjectArchiveHold&) = delete;
    ProjectArchiveHold& operator=(const ProjectArchiveHold&) = delete;

  private:
    ProjectStorage& m_storage;
};

} // namespace korvane
