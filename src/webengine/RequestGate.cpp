/*
 * Blocks a request when a rule is set and refuses its URL.
 */
#include "webengine/RequestGate.h"

namespace korvane {

void RequestGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (m_allows && !m_allows(info.requestUrl())) info.block(true);
}

} // namespace korvane
