/*
 * Places a media player from its page record, applies the playback settings and then hands it a
 * source. The record's text travels through the player's tag, from which the address is parsed at
 * the end.
 */
#include "controls/media/MediaAddress.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/MediaSources.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void mediaPlayer(PageSurface& window, PageObjectRecord& record) {
    EmbeddedMediaPlayer* player = ElementSteps::element(window.mediaPlayers(), record.index());
    if (player == nullptr) return;
    using namespace ElementSteps;
    player->setTag(record.text());
    geometryShowing(*player, record);
    applyProperty(*player, "stretchToFit", record.param(8));
    applyProperty(*player, "enableContextMenu", record.param(9));
    applyProperty(*player, "autoStart", record.param(10));
    applyProperty(*player, "uiMode", record.param(11));
    applyProperty(*player, "playCount", record.param(12));
    player->ZOrder(0);
    // The source comes last, after the settings that decide whether it starts.
    const MediaAddress source = MediaAddress::fromRecordSource(player->Tag());
    // Text that gives no source ends the step here: the player stays visible with its settings,
    // and its URL is not touched.
    if (source.kind == MediaAddress::Kind::None) return;
    player->setURL(MediaSources::resolve(window, source));
}

} // namespace korvane::RecordKinds
