/*
 * The first holder in takes the next session number as token and the last one out zeroes it: 1, 0,
 * then 2.
 */
#include "controls/pictures/PaintSession.h"

namespace korvane {

namespace {

int32_t g_holders = 0;
int32_t g_token = 0;
int32_t g_sessions = 0;

} // namespace

void PaintSession::countIn() {
    if (g_holders++ == 0) g_token = ++g_sessions;
}

PaintSession::PaintSession() {
    countIn();
}
// A copy counts in too, since its destructor will count out.
PaintSession::PaintSession(const PaintSession&) {
    countIn();
}

PaintSession::~PaintSession() {
    if (--g_holders == 0) g_token = 0;
}

int32_t PaintSession::token() {
    return g_token;
}
int32_t PaintSession::holders() {
    return g_holders;
}

} // namespace korvane
