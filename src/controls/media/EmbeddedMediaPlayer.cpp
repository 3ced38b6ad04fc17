#include "controls/media/EmbeddedMediaPlayer.h"

#include "controls/media/PlayList.h"
#include "controls/media/VideoArea.h"
#include "controls/media/WebAddressUrl.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <map>

namespace korvane {

namespace {

constexpr int kBarHeight = 26;

// The icon the style gives for a button of the bar, asked of the style once for every player: it
// looks for the icon in the desktop's icon theme on the disc, which a page of hundreds of players
// did again for each.
QIcon barIcon(QStyle* style, QStyle::StandardPixmap which) {
    static QPointer<QStyle> askedStyle;
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    if (askedStyle != style) {
        icons.clear();
        askedStyle = style;
    }
    const auto found = icons.find(which);
    if (found != icons.end()) return found->second;
    return icons.emplace(which, style->standardIcon(which)).first->second;
}

} // namespace

EmbeddedMediaPlayer::EmbeddedMediaPlayer(QWidget* parent)
    : Control(parent), m_video(new VideoArea(this)), m_bar(new QWidget(this)) {
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    // Escape ends the full screen on the picture's side.
    connect(m_video, &VideoArea::fullScreenChanged, this, [this](bool on) { m_fullScreen = on; });
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(2, 1, 2, 1);
    const struct {
        QStyle::StandardPixmap icon;
        void (EmbeddedMediaPlayer::*action)();
    } buttons[] = {{QStyle::SP_MediaPlay, &EmbeddedMediaPlayer::play},
                   {QStyle::SP_MediaPause, &EmbeddedMediaPlayer::pause},
                   {QStyle::SP_MediaStop, &EmbeddedMediaPlayer::stop}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(m_bar);
        button->setIcon(barIcon(style(), b.icon));
        connect(button, &QToolButton::clicked, this, b.action);
        row->addWidget(button);
    }
    row->addStretch(1);
    placeChildren();
}

EmbeddedMediaPlayer::~EmbeddedMediaPlayer() {
    stopPipeline();
}

MediaPipeline& EmbeddedMediaPlayer::pipeline() {
    if (m_player) return *m_player;
    m_player = std::make_unique<MediaPipeline>();
    connect(m_player.get(), &MediaPipeline::statusChanged, this, &EmbeddedMediaPlayer::onStatus);
    connect(m_player.get(), &MediaPipeline::errorOccurred, this, &EmbeddedMediaPlayer::entryFailed);
    connect(m_player.get(), &MediaPipeline::pictureChanged, m_video, &VideoArea::showFrame);
    return *m_player;
}

void EmbeddedMediaPlayer::stopPipeline() {
    if (m_player) m_player->stop();
}

void EmbeddedMediaPlayer::setURL(const QString& url) {
    ++m_loads;
    m_url = url;
    m_timesPlayed = 0;
    m_openFailed = false;
    m_failedInRow = 0;
    m_wantsPlay = false;
    stopPipeline();
    m_tracks.clear();
    m_track = 0;
    if (url.trimmed().isEmpty()) {
        if (m_player) m_player->setSource(QUrl());
        return;
    }
    m_tracks = PlayList::read(url.trimmed()).value_or(QStringList{url});
    if (m_tracks.isEmpty()) {
        m_openFailed = true;
        if (m_player) m_player->setSource(QUrl());
        return;
    }
    // Entries that cannot be played are passed over: as played through when the list plays,
    // else on to the first that can be loaded.
    loadTrack(0, m_autoStart, m_autoStart ? 0 : 1);
}

void EmbeddedMediaPlayer::loadTrack(int track, bool playIt, int by) {
    ++m_loads;
    m_track = track;
    m_walk = by;
    m_wantsPlay = playIt;
    m_loadFailed = false;
    stopPipeline();
    const QUrl source = WebAddressUrl::fromText(m_tracks.at(track));
    // A file that is not there is known at once; anything else that cannot be played is known
    // when loading, which runs in the background, fails.
    if (source.isLocalFile() && !QFileInfo(source.toLocalFile()).isFile()) {
        if (m_player) m_player->setSource(QUrl());
        entryFailed();
        return;
    }
    MediaPipeline& player = pipeline();
    // A load that plays decodes the pictures from the start, so the source loads once.
    if (playIt) player.setShowsPictures(true);
    player.setSource(source);
    if (playIt) play();
}

void EmbeddedMediaPlayer::joinPicture() {
    // A pipeline that loaded its media without its pictures loads it again with them, where it
    // stood.
    m_player->setShowsPictures(true);
}

void EmbeddedMediaPlayer::entryFailed() {
    if (m_loadFailed) return;
    m_loadFailed = true;
    // Passed over from the event loop, once the player has told all it has to tell of this
    // load, and only while no other load has begun; a long list of missing entries is so
    // walked without nesting.
    QMetaObject::invokeMethod(
        this,
        [this, load = m_loads] {
            if (load == m_loads) passOver();
        },
        Qt::QueuedConnection);
}

void EmbeddedMediaPlayer::step(int by) {
    const auto count = int(m_tracks.size());
    if (count < 2) return;
    m_failedInRow = 0;
    m_openFailed = false;
    loadTrack((m_track + by + count) % count, m_wantsPlay, by);
}

void EmbeddedMediaPlayer::passOver() {
    if (m_tracks.isEmpty()) return;
    const auto count = int(m_tracks.size());
    if (++m_failedInRow >= count) {
        // No entry of the list can be played.
        m_openFailed = true;
        m_wantsPlay = false;
        stopPipeline();
        return;
    }
    if (m_walk == 0) {
        playOn();
        return;
    }
    loadTrack((m_track + m_walk + count) % count, m_wantsPlay, m_walk);
}

void EmbeddedMediaPlayer::playOn() {
    // The next entry follows; after the last the list starts again while plays remain.
    if (m_track + 1 < m_tracks.size()) {
        loadTrack(m_track + 1, true);
        return;
    }
    ++m_timesPlayed;
    if (m_timesPlayed >= std::max(m_playCount, 1)) {
        m_wantsPlay = false;
        return;
    }
    if (m_tracks.size() > 1) {
        loadTrack(0, true);
        return;
    }
    pipeline().setPosition(0);
    pipeline().play();
}

void EmbeddedMediaPlayer::next() {
    step(1);
}

void EmbeddedMediaPlayer::previous() {
    step(-1);
}

void EmbeddedMediaPlayer::setStretchToFit(bool on) {
    m_stretch = on;
    m_video->setAspectRatioMode(on ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

void EmbeddedMediaPlayer::setUiMode(const QString& mode) {
    m_uiMode = mode;
    placeChildren();
}

void EmbeddedMediaPlayer::setFullScreen(bool on) {
    m_video->setFullScreen(on);
    m_fullScreen = on;
}

void EmbeddedMediaPlayer::play() {
    if (m_tracks.isEmpty()) return;
    m_wantsPlay = true;
    if (!m_player || m_player->source().isEmpty()) return;
    joinPicture();
    m_player->play();
}

void EmbeddedMediaPlayer::pause() {
    m_wantsPlay = false;
    if (m_player) m_player->pause();
}

void EmbeddedMediaPlayer::stop() {
    m_wantsPlay = false;
    stopPipeline();
}

bool EmbeddedMediaPlayer::isPlaying() const {
    return m_player && m_player->playState() == MediaPipeline::PlayState::Playing;
}

void EmbeddedMediaPlayer::onStatus(MediaPipeline::Status status) {
    switch (status) {
    case MediaPipeline::Status::Invalid:
        entryFailed();
        break;
    case MediaPipeline::Status::Loaded:
    case MediaPipeline::Status::Playing:
        m_failedInRow = 0;
        break;
    case MediaPipeline::Status::Ended:
        playOn();
        break;
    default:
        break;
    }
}

void EmbeddedMediaPlayer::placeChildren() {
    const QString mode = m_uiMode.toLower();
    const bool invisible = mode == QStringLiteral("invisible");
    const bool bar = !invisible && mode != QStringLiteral("none");
    m_video->setVisible(!invisible);
    m_bar->setVisible(bar);
    const int barHeight = bar ? kBarHeight : 0;
    m_video->setGeometry(0, 0, width(), std::max(0, height() - barHeight));
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
}

void EmbeddedMediaPlayer::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    placeChildren();
}

void EmbeddedMediaPlayer::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_contextMenu) return;
    QMenu menu(this);
    menu.addAction(tr("Play"), this, &EmbeddedMediaPlayer::play);
    menu.addAction(tr("Pause"), this, &EmbeddedMediaPlayer::pause);
    menu.addAction(tr("Stop"), this, &EmbeddedMediaPlayer::stop);
    menu.exec(event->globalPos());
}

const PropertyTable& EmbeddedMediaPlayer::propertyTable() const {
    using P = EmbeddedMediaPlayer;
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<P>("URL", &P::URL, &P::setURL)
            .add<P>("stretchToFit", &P::stretchToFit, &P::setStretchToFit)
            .add<P>("enableContextMenu", &P::enableContextMenu, &P::setEnableContextMenu)
            .add<P>("uiMode", &P::uiMode, &P::setUiMode)
            .add<P>("autoStart", &P::autoStart, &P::setAutoStart)
            .add<P>("playCount", &P::playCount, &P::setPlayCount)
            .add<P>("fullScreen", &P::fullScreen, &P::setFullScreen, false);
        using Call = std::function<std::optional<QVariant>(P&, const QVariantList&)>;
        const auto plain = [](void (P::*call)()) {
            return Call([call](P& player, const QVariantList&) -> std::optional<QVariant> {
                (player.*call)();
                return QVariant();
            });
        };
        t.addMethod<P>("play", plain(&P::play))
            .addMethod<P>("pause", plain(&P::pause))
            .addMethod<P>("stop", plain(&P::stop))
            .addMethod<P>("next", plain(&P::next))
            .addMethod<P>("previous", plain(&P::previous));
        return t;
    }();
    return table;
}

} // namespace korvane
