#include "controls/presentation/SlideShow.h"

#include "controls/media/TransitionPresets.h"
#include "controls/presentation/PictureFitting.h"
#include "core/ProgramRandom.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ColourKit.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/PropertyBag.h"

#include <QPainter>

#include <algorithm>

namespace korvane {

namespace {

// The clock counts at most this many milliseconds; a longer stored interval waits this long.
constexpr int32_t kLongestTickMs = 65535;

// A slide's split slide moves the old picture down.
constexpr int kSlideSplitMode = 2;

// The code for an empty transition name: one of the ten drawn from the program's random
// source, k = whole part of r * 10, in the order of the codes.
QString randomCode() {
    const QStringList& codes = TransitionPresets::codes();
    const int k = std::clamp(int(ProgramRandom::next() * codes.size()), 0, int(codes.size()) - 1);
    return codes.at(k);
}

int clockInterval(int32_t milliseconds) {
    return std::clamp(milliseconds, 0, kLongestTickMs);
}

// Sets a flag for the length of a scope.
class BusyMark {
  public:
    explicit BusyMark(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyMark() { m_flag = false; }

  private:
    bool& m_flag;
};

} // namespace

SlideShow::SlideShow(QWidget* parent) : Control(parent) {
    m_clock.setEnabled(false);
    m_clock.setInterval(3000);
    m_clock.setHandler([this] { onClockTick(); });
    setCursor(Qt::PointingHandCursor);
}

void SlideShow::setInterval(int32_t milliseconds) {
    m_storedInterval = milliseconds;
    m_clock.setInterval(kFirstTickMs);
}

void SlideShow::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

bool SlideShow::listFolder() {
    const QString folder = PictureFolder::under(m_applicationFolder, m_folder);
    if (PictureFolder::isCurrent(m_listing, folder, kPattern)) return true;
    std::optional<PictureFolder::Listing> listing = PictureFolder::list(folder, kPattern);
    if (!listing) return false;
    m_listing = std::move(*listing);
    return true;
}

void SlideShow::onClockTick() {
    m_clock.setInterval(clockInterval(m_storedInterval));
    listFolder();
    if (!StartPlayv || m_listing.names.isEmpty()) {
        m_clock.setEnabled(false);
        return;
    }
    advance(+1);
}

void SlideShow::nextp() {
    listFolder();
    advance(+1);
}

void SlideShow::backp() {
    listFolder();
    advance(-1);
}

void SlideShow::advance(int direction) {
    // A transition draws without letting other work in, but an action may still reach this
    // control from inside one of its own handlers; a nested advance would draw over the one
    // under way.
    if (m_advancing) return;
    const BusyMark busy(m_advancing);
    const int count = int(m_listing.names.size());
    if (count == 0) return;
    int target = m_index + direction;
    // Past either end, and from an index the folder no longer has, the show wraps: forwards to
    // the first picture, backwards to the last.
    if (direction > 0 && (m_index < 0 || target >= count)) target = 0;
    if (direction < 0 && (target < 0 || m_index >= count)) target = count - 1;
    m_index = target;
    // The name always follows the picture coming in, also on a wrap, so that a click on it runs
    // its own script.
    m_name = m_listing.names.at(target);
    m_next = fittedEntry(target);
    trns();
}

QImage SlideShow::blankSlide() const {
    return PictureFitting::fit(QImage(), size().expandedTo(QSize(1, 1)), m_backColor);
}

QImage SlideShow::fittedEntry(int index) const {
    const std::optional<Picture> picture = PictureLoader::LoadPicture(m_listing.pathOf(index));
    const QImage image = picture ? PictureLoader::toImage(*picture) : QImage();
    return PictureFitting::fit(image, size().expandedTo(QSize(1, 1)), m_backColor);
}

void SlideShow::trns() {
    if (m_next.isNull()) return;
    if (m_shown.size() != m_next.size()) m_shown = blankSlide();
    const QString code = m_transition.isEmpty() ? randomCode() : m_transition;
    const QImage old = m_shown;
    TransitionPresets::play(
        code, m_shown, old, m_next, [this] { repaint(); }, TransitionEngine::shared(),
        kSlideSplitMode);
    update();
}

void SlideShow::clickedByUser() {
    raiseClick();
    const std::optional<QString> script = m_scripts.scriptFor(m_name);
    if (script) ActionRunner::runScript(m_runner, *script);
}

void SlideShow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_shown.isNull())
        painter.fillRect(rect(),
                         QColor::fromRgba(ColourKit::toPixel(ColourKit::translate(m_backColor))));
    else
        painter.drawImage(0, 0, m_shown);
}

void SlideShow::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    if (!m_shown.isNull() && m_shown.size() != size() && !size().isEmpty())
        m_shown = m_shown.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void SlideShow::readProperties(const PropertyBag& bag) {
    m_clock.setEnabled(bag.ReadProperty("StartPlay", false).toBool());
    m_clock.setInterval(clockInterval(bag.ReadProperty("Interval", 3000).toInt()));
    m_transition = bag.ReadProperty("trnsname", QStringLiteral("wd")).toString();
    setBackColor(bag.ReadProperty("BackColor", int32_t(0x8000000F)).toInt());
    m_folder = bag.ReadProperty("FPath", QString()).toString();
    // The show starts on its first picture when the folder lists one, so the first tick brings
    // the second; an unreadable folder starts there as well.
    if (!listFolder() || !m_listing.names.isEmpty()) m_index = 0;
}

void SlideShow::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("StartPlay", m_clock.Enabled(), false);
    bag.WriteProperty("Interval", m_clock.Interval(), 3000);
    bag.WriteProperty("trnsname", m_transition, QStringLiteral("wd"));
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x8000000F));
    bag.WriteProperty("FPath", m_folder, QString());
}

const PropertyTable& SlideShow::propertyTable() const {
    static const PropertyTable table = [] {
        using C = SlideShow;
        PropertyTable t(&Control::commonTable());
        t.add<C>("StartPlay", &C::StartPlay, &C::setStartPlay)
            .add<C>("Interval", &C::Interval, &C::setInterval)
            .add<C>("trnsname", &C::trnsname, &C::settrnsname)
            .add<C>("BackColor", &C::BackColor, &C::setBackColor)
            .add<C>("FPath", &C::FPath, &C::setFPath)
            .add<C>(
                "StartPlayv", [](const C& c) { return c.StartPlayv; },
                [](C& c, bool on) { c.StartPlayv = on; }, false);
        const auto method = [](void (C::*call)()) {
            return std::function<std::optional<QVariant>(C&, const QVariantList&)>(
                [call](C& c, const QVariantList&) -> std::optional<QVariant> {
                    (c.*call)();
                    return QVariant();
                });
        };
        t.addMethod<C>("nextp", method(&C::nextp))
            .addMethod<C>("backp", method(&C::backp))
            .addMethod<C>("playp", method(&C::playp))
            .addMethod<C>("trns", method(&C::trns))
            .addMethod<C>("goslid", [](C& c, const QVariantList& args) -> std::optional<QVariant> {
                if (args.isEmpty()) return std::nullopt;
                c.goslid(args.first().toString());
                return QVariant();
            });
        return t;
    }();
    return table;
}

} // namespace korvane
