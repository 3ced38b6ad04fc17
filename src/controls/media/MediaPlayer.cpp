/*
 * Plays one media file at a time through a lazily made pipeline and reports to the host through
 * callbacks. PlayAMovie clears the host's flags, opens the file and ends in ContinuePlay, which
 * starts the pipeline. Pipeline signals do not call the host: they record the length, a failed
 * open or a reached end in members, and the state timer's tick turns those into OnFinished and
 * movierun. m_playing gates the tick, the live position and the handling of an end, so it has to
 * change together with m_state. Volume needs an open source and is reset by each open.
 */
#include "controls/media/MediaPlayer.h"

#include "controls/media/VideoArea.h"

#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "toolkit/PropertyBag.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace korvane {

namespace {

// An end is noticed by the tick, so the host hears of it up to about this long after the media
// reached it.
constexpr int kStateTimerMs = 250;
constexpr int32_t kSilence = -10000;

} // namespace

// Works on the whole hundredths and the leftover milliseconds: 90126 leaves 6 and gives 90.13,
// while 90135 leaves exactly 5 on the odd 9013 and goes up to 90.14.
double MediaPlayer::lengthFromMilliseconds(qint64 milliseconds) {
    qint64 hundredths = milliseconds / 10;
    const qint64 rest = milliseconds % 10;
    if (rest > 5 || (rest == 5 && (hundredths % 2) != 0)) ++hundredths;
    return double(hundredths) / 100.0;
}

namespace {

// Hundredths of a decibel as the output's linear volume.
float linearVolume(int32_t value) {
    // The formula alone would give 0.00001 at -10000, not true silence.
    if (value <= kSilence) return 0.0f;
    // 2000 hundredths are 20 decibels, a factor of ten in amplitude: -2000 gives 0.1 and 0 gives
    // 1.
    return float(std::pow(10.0, double(value) / 2000.0));
}

} // namespace

MediaPlayer::MediaPlayer(QWidget* parent) : Control(parent), m_video(new VideoArea(this)) {
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The video area covers nearly all of the player and receives the mouse events there; the
    // filter brings its double clicks to the host.
    m_video->installEventFilter(this);
    m_stateTimer.setEnabled(false);
    m_stateTimer.setInterval(kStateTimerMs);
    m_stateTimer.setHandler([this] { onStateTimer(); });
    placeVideo();
}

MediaPlayer::~MediaPlayer() {
    // No tick may run once the members it reads start to go away.
    m_stateTimer.setEnabled(false);
}

// Makes the pipeline on first use and returns the same one afterwards. Code that must not create
// it tests m_player instead.
MediaPipeline& MediaPlayer::pipeline() {
    if (m_player) return *m_player;
    m_player = std::make_unique<MediaPipeline>();
    MediaPipeline* player = m_player.get();
    player->setShowsPictures(true);
    connect(player, &MediaPipeline::statusChanged, this, &MediaPlayer::onMediaStatus);
    connect(player, &MediaPipeline::durationChanged, this, &MediaPlayer::onDuration);
    connect(player, &MediaPipeline::pictureChanged, m_video, &VideoArea::showFrame);
    connect(player, &MediaPipeline::errorOccurred, this, [this] {
        // Read before m_opening is cleared: an error counts as a failed open only while the open
        // is under way, and an earlier failure is kept.
        m_openFailed = m_opening || m_openFailed;
        m_opening = false;
    });
    return *m_player;
}

VideoArea* MediaPlayer::videoArea() const {
    return m_video;
}

void MediaPlayer::raise(const std::function<void(bool)>& handler, bool value) {
    if (handler) handler(value);
}

// Changes the flag alone; the pipeline, the timer and m_state stay as they are.
void MediaPlayer::setVideoRun(bool on) {
    m_playing = on;
    update();
}

// The open media is untouched; the new name is opened by the next PlayAMovie.
void MediaPlayer::setFileName(const QString& name) {
    m_fileName = name;
    update();
}

void MediaPlayer::setFileLength(double seconds) {
    m_fileLength = seconds;
    update();
}

// Matters to ContinuePlay on media already open, since openMovie sets it back to 0.
void MediaPlayer::setStartPosition(double seconds) {
    m_startPosition = seconds;
    update();
}

// Returns 0 when not playing but leaves m_currentPosition alone, so writeProperties still stores
// the last known value.
double MediaPlayer::CurrentPosition() {
    if (!m_playing) return 0;
    m_currentPosition = double(pipelinePosition()) / 1000.0;
    return m_currentPosition;
}

void MediaPlayer::setCurrentPosition(double seconds) {
    m_currentPosition = seconds;
    MovieSeek(seconds);
    update();
}

double MediaPlayer::mediaPosition() const {
    return double(pipelinePosition()) / 1000.0;
}

double MediaPlayer::heldPosition() const {
    if (m_state != State::Playing && m_state != State::Paused) return 0;
    return mediaPosition();
}

// The three end flags are withdrawn before movierun, so the host does not see a running movie that
// is still marked stopped, paused or finished.
void MediaPlayer::PlayAMovie() {
    m_stateTimer.setEnabled(true);
    // movierun comes before the open, so a host that lays the player out in its handler has
    // done so before the video takes its place.
    raise(m_events.OnUserStop, false);
    raise(m_events.OnUserPause, false);
    raise(m_events.OnFinished, false);
    raise(m_events.movierun, true);
    openMovie(m_fileName);
}

void MediaPlayer::openMovie(const QString& name) {
    stopPlayback();
    closeMovie();
    // PlayAMovie passes m_fileName itself as the name, so nothing above this line may clear that
    // member.
    m_fileName = name;
    // A failed open must not leave the old file's length behind: a host would show a seek bar
    // for media that is not there.
    m_fileLength = 0;
    m_startPosition = 0;
    m_currentPosition = 0;
    // Volume returns to full with each file; a host that wants another level sets it again after
    // PlayAMovie.
    m_volume = 0;
    if (m_player) m_player->setVolume(1.0f);
    m_endSeen = false;
    m_openFailed = false;
    const QString path = name.isEmpty() ? QString() : PathResolver::resolve(name);
    // A missing file never reaches the pipeline, so it does not cause one to be made.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_openFailed = true;
        m_state = State::Stopped;
    } else {
        // Set before the source, so a status or error arriving from then on finds the open under
        // way and can end it.
        m_opening = true;
        pipeline().setSource(QUrl::fromLocalFile(path));
        m_state = State::Stopped;
    }
    ContinuePlay();
}

void MediaPlayer::closeMovie() {
    m_playing = false;
    m_opening = false;
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_state = State::Empty;
}

// Resumes paused media, restarts stopped or finished media, and is the last step of an open. With
// no file name it does nothing and raises no event.
void MediaPlayer::ContinuePlay() {
    if (m_fileName.isEmpty()) return;
    m_stateTimer.setEnabled(true);
    raise(m_events.movierun, true);
    // Media at its end, or before its start position, starts again from the start position.
    const double position = mediaPosition();
    // Positions are compared after rounding, so one very near the end can count as the end. Until
    // the duration arrives m_fileLength is 0, so a new file at position 0 also takes this branch
    // and seeks to its start position, 0.
    if (m_state == State::Finished ||
        conv::roundHalfEven(position) < conv::roundHalfEven(m_startPosition) ||
        conv::roundHalfEven(position) == conv::roundHalfEven(m_fileLength)) {
        MovieSeek(m_startPosition);
    }
    m_playing = true;
    m_endSeen = false;
    m_state = State::Playing;
    // The test also keeps pipeline() from creating one for a file that was never handed to it.
    if (!m_openFailed) pipeline().play();
}

// Without playing media only the timer is stopped and no event is raised, unlike StopAMovie, which
// reports in every case.
void MediaPlayer::PauseAMovie() {
    m_stateTimer.setEnabled(false);
    if (!m_playing) return;
    if (m_player) m_player->pause();
    m_playing = false;
    m_state = State::Paused;
    raise(m_events.OnUserPause, true);
    raise(m_events.OnFinished, false);
    raise(m_events.OnUserStop, false);
}

void MediaPlayer::StopAMovie() {
    m_stateTimer.setEnabled(false);
    stopPlayback();
    raise(m_events.OnUserStop, true);
    raise(m_events.OnFinished, false);
    raise(m_events.OnUserPause, false);
}

void MediaPlayer::stopPlayback() {
    // Only running media is stopped and rewound; paused media keeps its position.
    if (!m_playing) return;
    // Pausing keeps the source, which closeMovie alone empties, so ContinuePlay can start the same
    // file again.
    if (m_player) m_player->pause();
    // Cleared before the seek: with m_playing still set and an end pending, MovieSeek would start
    // the pipeline again.
    m_playing = false;
    m_state = State::Stopped;
    MovieSeek(0);
}

void MediaPlayer::MovieSeek(double seconds) {
    // Infinite and NaN values have no whole millisecond to convert to. A source also guarantees
    // that m_player exists for the calls below.
    if (!hasSource() || !std::isfinite(seconds)) return;
    // A seek asked for while the media loads is made by the pipeline once it has loaded.
    const double clamped = std::max(0.0, seconds);
    m_player->setPosition(qint64(std::llround(clamped * 1000.0)));
    // Media that reached its end before the tick reported it is still playing: the seek takes
    // it away from the end, so it plays on from there and only a later end is reported. The
    // pipeline stops at the end, so it is started again.
    if (m_playing && m_endSeen) {
        m_endSeen = false;
        m_player->play();
    }
}

// A refused value leaves both the stored and the sounding volume unchanged.
bool MediaPlayer::SetMediaVolume(int32_t value) {
    if (!hasSource() || value < kSilence || value > 0) return false;
    m_volume = value;
    m_player->setVolume(linearVolume(value));
    return true;
}

bool MediaPlayer::SetMediaBalance(int32_t value) {
    if (!hasSource() || value < -10000 || value > 10000) return false;
    // Unlike the volume, the balance survives the next open.
    m_balance = value;
    return true;
}

bool MediaPlayer::setBackStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_videoBorder = style;
    placeVideo();
    update();
    return true;
}

bool MediaPlayer::setBorderStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_borderStyle = style;
    placeVideo();
    update();
    return true;
}

void MediaPlayer::onStateTimer() {
    if (!m_playing) return;
    if (m_endSeen) {
        // The end is reported now: it is no longer one that a seek can still take back.
        m_endSeen = false;
        m_playing = false;
        m_state = State::Finished;
        raise(m_events.OnFinished, true);
        raise(m_events.movierun, false);
        return;
    }
    // During an open the last stored position is kept, though movierun is still raised.
    if (!m_opening) m_currentPosition = double(pipelinePosition()) / 1000.0;
    raise(m_events.movierun, true);
}

void MediaPlayer::onMediaStatus(MediaPipeline::Status status) {
    switch (status) {
    case MediaPipeline::Status::Loaded:
    case MediaPipeline::Status::Playing:
        m_opening = false;
        break;
    case MediaPipeline::Status::Ended:
        // Only noted here, so a seek before the next tick can still withdraw it. An end that
        // arrives while paused or stopped is ignored.
        if (m_playing) m_endSeen = true;
        break;
    case MediaPipeline::Status::Invalid:
        m_openFailed = true;
        m_opening = false;
        break;
    default:
        break;
    }
}

void MediaPlayer::onDuration(qint64 milliseconds) {
    // A zero or negative duration leaves the known length in place.
    if (milliseconds > 0) m_fileLength = lengthFromMilliseconds(milliseconds);
}

void MediaPlayer::placeVideo() {
    // Each border takes one pixel per side: with both on, a 100 by 80 player gives the video 96 by
    // 76 at (2, 2).
    const int inset = (m_borderStyle == 1 ? 1 : 0) + (m_videoBorder == 1 ? 1 : 0);
    m_video->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void MediaPlayer::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    placeVideo();
}

void MediaPlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the right
    // and bottom sides are drawn in by one to stay visible.
    if (m_borderStyle == 1) painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_videoBorder == 1) painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void MediaPlayer::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (m_events.DblClick) m_events.DblClick();
}

bool MediaPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_video && event->type() == QEvent::MouseButtonDblClick) {
        if (m_events.DblClick) m_events.DblClick();
        // Ends the event here; passed on, it could reach mouseDoubleClickEvent through the parent
        // and raise DblClick twice.
        return true;
    }
    return Control::eventFilter(watched, event);
}

// Restores values without opening the file, starting the timer or raising events.
void MediaPlayer::readProperties(const PropertyBag& bag) {
    m_playing = bag.ReadProperty("VideoRun", false).toBool();
    const QVariant name = bag.ReadProperty("FileName", QString());
    // A stored Boolean stands for no name; converted to text it would become the file name
    // "false".
    m_fileName = name.typeId() == QMetaType::Bool ? QString() : name.toString();
    m_fileLength = bag.ReadProperty("FileLength", 0.0).toDouble();
    m_startPosition = bag.ReadProperty("StartPosition", 0.0).toDouble();
    m_currentPosition = bag.ReadProperty("CurrentPosition", 0.0).toDouble();
    // The setters accept 0 and 1 only, so any other stored style leaves the current one.
    setBackStyle(int16_t(bag.ReadProperty("BackStyle", 0).toInt()));
    setBorderStyle(int16_t(bag.ReadProperty("BorderStyle", 1).toInt()));
}

// Apart from FileName, the defaults match those of readProperties and have to stay so, or a value
// left out would read back differently.
void MediaPlayer::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("VideoRun", m_playing, false);
    // The default is a Boolean that no text equals, so the name is always stored.
    bag.WriteProperty("FileName", m_fileName, false);
    bag.WriteProperty("FileLength", m_fileLength, 0.0);
    bag.WriteProperty("StartPosition", m_startPosition, 0.0);
    bag.WriteProperty("CurrentPosition", m_currentPosition, 0.0);
    bag.WriteProperty("BackStyle", m_videoBorder, 0);
    bag.WriteProperty("BorderStyle", m_borderStyle, 1);
}

const PropertyTable& MediaPlayer::propertyTable() const {
    // Built once and shared by all players, which is why each entry receives the player it acts
    // on.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<MediaPlayer>("VideoRun", &MediaPlayer::VideoRun, &MediaPlayer::setVideoRun)
            .add<MediaPlayer>("FileName", &MediaPlayer::FileName, &MediaPlayer::setFileName)
            .add<MediaPlayer>("BackStyle", &MediaPlayer::BackStyle, &MediaPlayer::setBackStyle)
            .add<MediaPlayer>("BorderStyle", &MediaPlayer::BorderStyle,
                              &MediaPlayer::setBorderStyle);
        t.addReadOnly<MediaPlayer>("FileLength", &MediaPlayer::FileLength)
            .addReadOnly<MediaPlayer>("StartPosition", &MediaPlayer::StartPosition);
        // Adapts a method without arguments to the table's call form. Arguments given are ignored,
        // and the empty QVariant marks a call that was made.
        const auto plain = [](void (MediaPlayer::*call)()) {
            return std::function<std::optional<QVariant>(MediaPlayer&, const QVariantList&)>(
                [call](MediaPlayer& player, const QVariantList&) -> std::optional<QVariant> {
                    (player.*call)();
                    return QVariant();
                });
        };
        t.addMethod<MediaPlayer>("PlayAMovie", plain(&MediaPlayer::PlayAMovie))
            .addMethod<MediaPlayer>("ContinuePlay", plain(&MediaPlayer::ContinuePlay))
            .addMethod<MediaPlayer>("PauseAMovie", plain(&MediaPlayer::PauseAMovie))
            .addMethod<MediaPlayer>("StopAMovie", plain(&MediaPlayer::StopAMovie));
        t.addMethod<MediaPlayer>(
            "MovieSeek",
            [](MediaPlayer& player, const QVariantList& args) -> std::optional<QVariant> {
                if (args.size() != 1) return std::nullopt;
                bool ok = false;
                const double seconds = args.at(0).toDouble(&ok);
                // nullopt marks a wrong argument count or a value that is no number; the player is
                // then not touched.
                if (!ok) return std::nullopt;
                player.MovieSeek(seconds);
                return QVariant();
            });
        t.addMethod<MediaPlayer>(
            "SetMediaVolume",
            [](MediaPlayer& player, const QVariantList& args) -> std::optional<QVariant> {
                const auto value = args.size() == 1 ? vconv::toLong(args.at(0)) : std::nullopt;
                if (!value) return std::nullopt;
                // The player's own refusal is not passed on: 100 converts, is out of range and
                // changes nothing, yet the call returns an empty QVariant.
                player.SetMediaVolume(*value);
                return QVariant();
            });
        t.addMethod<MediaPlayer>(
            "SetMediaBalance",
            [](MediaPlayer& player, const QVariantList& args) -> std::optional<QVariant> {
                const auto value = args.size() == 1 ? vconv::toLong(args.at(0)) : std::nullopt;
                if (!value) return std::nullopt;
                player.SetMediaBalance(*value);
                return QVariant();
            });
        return t;
    }();
    return table;
}

} // namespace korvane
