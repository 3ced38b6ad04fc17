/*
 * Passes one process-wide timed mutex around, and gives back only a turn that was really obtained.
 */
#include "ServerClientTurn.h"

namespace korvane {

namespace {

std::timed_mutex& turns() {
    static std::timed_mutex mutex;
    return mutex;
}

} // namespace

ServerClientTurn::ServerClientTurn() : m_held(turns().try_lock_for(kWait)) {}

ServerClientTurn::~ServerClientTurn() {
    if (m_held) turns().unlock();
}

} // namespace korvane
