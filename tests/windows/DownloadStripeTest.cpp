/*
 * Drives a real download stripe against HTTP servers on the local machine and checks what it
 * reports, draws and leaves on disc. The fixture hooks the stripe's three events into one record.
 * A typical case sets a route, starts a transfer, runs the wait until an error or a completion is
 * recorded, then examines the record, the captions and the folder. The rate case feeds progress
 * and second ticks by hand, so it needs neither server nor waiting. The size and rate texts are
 * checked through static functions alone.
 */
#include "windows/DownloadStripe.h"

#include "LoopbackHttpServer.h"
#include "StreamingHttpServer.h"
#include "support/MediaFixtures.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <algorithm>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::LoopbackHttpServer;
using test::waitUntil;

// Events are kept in order of arrival, so back() of progress is the latest report. A case that
// runs several transfers assigns an empty record between them; the callbacks keep working because
// they write through the fixture, not to a copy.
struct Recorded {
    std::vector<std::pair<qint64, qint64>> progress;
    std::vector<std::pair<int, QString>> errors;
    std::vector<QString> completed;
};

class DownloadStripeTest : public ::testing::Test {
  protected:
    DownloadStripeTest() {
        auto& events = stripe.downloadEvents();
        events.DownloadProgress = [this](qint64 r, qint64 t) { seen.progress.emplace_back(r, t); };
        events.DownloadError = [this](int code, const QString& s) {
            seen.errors.emplace_back(code, s);
        };
        events.DownloadComplete = [this](const QString& p) { seen.completed.push_back(p); };
    }
    // Becomes true on the first outcome and stays true until the record is cleared, so a second
    // wait on it without clearing would return at once.
    bool settled() { return !seen.errors.empty() || !seen.completed.empty(); }
    // Gives an empty text when there is no error, so a failed assertion can print it even when the
    // transfer merely timed out.
    std::string firstError() const {
        return seen.errors.empty() ? std::string() : seen.errors.front().second.toStdString();
    }
    // Hidden files count as well, so a leftover temporary with a leading dot would also be found.
    QStringList filesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order: the stripe goes before the folder it writes to and
    // the server it reads from.
    LoopbackHttpServer server;
    test::TempFolder folder;
    DownloadStripe stripe;
    Recorded seen;
};

TEST_F(DownloadStripeTest, SavesTheFileUnderItsSafeNameWithProgress) {
    const QByteArray body(200000, 'k');
    server.route("/files/setup.bin", {200, body});
    // The slash in the query matters: cutting the name after the last slash of the whole address
    // would give "2" instead of setup.bin.
    stripe.DownloadFile(server.url("/files/setup.bin?session=1/2"), folder.path());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    // The message is evaluated only when the assertion fails, and then the list has a first entry.
    ASSERT_TRUE(seen.errors.empty()) << seen.errors.front().second.toStdString();
    ASSERT_EQ(seen.completed.size(), 1u) << firstError();
    EXPECT_EQ(seen.completed[0], QDir(folder.path()).filePath(QStringLiteral("setup.bin")));
    EXPECT_EQ(test::readFile(seen.completed[0]), body);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("setup.bin")}) << "no temporary left";
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_EQ(seen.progress.back(), std::make_pair(qint64(body.size()), qint64(body.size())));
    EXPECT_TRUE(stripe.progressVisible());
    const QRect base = stripe.progressBaseRect();
    // At 100 percent the fill is the base rectangle less one pixel on each side, hence two less in
    // width and height.
    EXPECT_EQ(stripe.progressRect(),
              QRect(base.left() + 1, base.top() + 1, base.width() - 2, base.height() - 2));
    // 200000 / 1024 = 195.3125, written with one decimal.
    EXPECT_EQ(stripe.statusText(),
              QStringLiteral("Downloaded..195.3KB/195.3KB, Transfer rate 0B/s"));
    EXPECT_FALSE(stripe.isRunning());
}

TEST_F(DownloadStripeTest, ServerWithoutLengthKeepsTheBarHidden) {
    // The false leaves the length out of the answer. The total is then reported as 0, which gives
    // "5B/0B" and no bar.
    server.route("/notes.txt", {200, "hello", false});
    stripe.DownloadFile(server.url("/notes.txt"), folder.path());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(seen.completed.size(), 1u) << firstError();
    EXPECT_FALSE(stripe.progressVisible());
    EXPECT_EQ(stripe.statusText(), QStringLiteral("Downloaded..5B/0B, Transfer rate 0B/s"));
    EXPECT_EQ(test::readFile(seen.completed[0]), QByteArray("hello"));
}

TEST_F(DownloadStripeTest, MissingFileIsAnErrorAndWritesNothing) {
    stripe.DownloadFile(server.url("/gone.zip"), folder.path());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_EQ(seen.errors[0].first, 404);
    EXPECT_TRUE(seen.completed.empty());
    EXPECT_FALSE(stripe.progressVisible());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// A failure says so on the status line with its reason, and the button offers the transfer again
// instead of a Stop that reads as progress.
TEST_F(DownloadStripeTest, FailureIsReportedWithItsReason) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port must be read before the close, since a server that no longer listens reports port
    // 0. Closing it leaves an address where nothing answers.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/a.zip").arg(closed.serverPort());
    closed.close();
    server.route("/broken.zip", {500, "oops"});
    const struct {
        QString address;
        int code; // 0: any code of a network error
        QString status;
    } cases[] = {
        {server.url("/gone.zip"), 404, "Download failed: HTTP 404 Not Found"},
        {server.url("/broken.zip"), 500, "Download failed: HTTP 500 Internal Server Error"},
        {refused, 0, "Download failed: Connection refused"},
    };
    for (const auto& c : cases) {
        // Without this the outcome of the previous case would end the wait immediately.
        seen = {};
        stripe.DownloadFile(c.address, folder.path());
        ASSERT_TRUE(waitUntil([&] { return settled(); })) << c.status.toStdString();
        ASSERT_EQ(seen.errors.size(), 1u) << c.status.toStdString();
        if (c.code != 0) {
            EXPECT_EQ(seen.errors[0].first, c.code);
        }
        EXPECT_EQ(stripe.Caption(), c.status);
        EXPECT_EQ(stripe.statusText(), c.status);
        EXPECT_EQ(stripe.stopResumeCaption(), QStringLiteral("Resume"));
        stripe.onSecondTick();
        EXPECT_EQ(stripe.Caption(), c.status) << "the once-a-second line keeps the failure";
    }
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The transfer goes to the disc as it arrives: the process's peak memory grows by far less than
// the file, however fast the server sends it.
TEST_F(DownloadStripeTest, LargeTransferDoesNotGrowTheMemory) {
    constexpr qint64 kFileBytes = 320LL << 20;
    test::StreamingHttpServer fast(kFileBytes);
    ASSERT_TRUE(fast.listening());
    bool done = false;
    const int64_t grown = test::PeakMemory::growthDuring([&] {
        // The start belongs inside the measured call, so that the whole transfer counts. The
        // result is carried out in a variable because an ASSERT in here would leave only the
        // lambda, not the test.
        stripe.DownloadFile(fast.url("/disc.iso"), folder.path());
        done = test::waitUntil([&] { return settled(); }, 300000);
    });
    ASSERT_TRUE(done) << firstError();
    ASSERT_EQ(seen.completed.size(), 1u) << firstError();
    EXPECT_EQ(QFileInfo(seen.completed[0]).size(), kFileBytes);
    // Checked before the upper limit, because a negative growth would pass that comparison.
    ASSERT_GE(grown, 0) << "the peak memory could not be read";
    // 320 MiB / 8 = 40 MiB, so holding the whole body in memory would exceed the limit.
    EXPECT_LT(grown, kFileBytes / 8) << "peak grew by " << grown << " bytes";
}

// A successful status with no bytes counts as a failure and leaves no empty file behind.
TEST_F(DownloadStripeTest, EmptyAnswerIsAnError) {
    server.route("/empty.txt", {200, ""});
    stripe.DownloadFile(server.url("/empty.txt"), folder.path());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(seen.errors.size(), 1u);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(DownloadStripeTest, OnlyWebAddressesAreFetched) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x.txt", "no address"}) {
        seen = {};
        stripe.DownloadFile(QString::fromLatin1(address), folder.path());
        // There is no wait here: the refusal must be recorded before DownloadFile returns.
        EXPECT_EQ(seen.errors.size(), 1u) << address;
    }
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(DownloadStripeTest, MissingFolderIsCreated) {
    server.route("/a.txt", {200, "abc"});
    // Two levels are missing, so creating just the last one would not be enough.
    const QString target = folder.file(QStringLiteral("new/deeper"));
    stripe.DownloadFile(server.url("/a.txt"), target);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(seen.completed.size(), 1u) << firstError();
    EXPECT_EQ(test::readFile(target + QStringLiteral("/a.txt")), QByteArray("abc"));
}

TEST_F(DownloadStripeTest, StopDropsThePartialFileAndResumeStartsAgain) {
    const QByteArray body = QByteArray("0123456789").repeated(50000);
    server.route("/big.dat", {200, body, true, 100000});
    stripe.DownloadFile(server.url("/big.dat"), folder.path());
    // Waits for received bytes, not merely for a running transfer, so that there is partial data
    // to drop. The emptiness test must come first, as back() needs an entry.
    ASSERT_TRUE(waitUntil([&] { return !seen.progress.empty() && seen.progress.back().first > 0; }))
        << server.requests() << " requests, " << seen.progress.size() << " reports "
        << firstError();
    EXPECT_TRUE(stripe.progressVisible());

    // The checks below follow without running the event loop, so stopping and removing the partial
    // file must be finished when the click returns.
    stripe.clickStopResume();
    EXPECT_EQ(stripe.stopResumeCaption(), QStringLiteral("Resume"));
    EXPECT_FALSE(stripe.isRunning());
    EXPECT_FALSE(stripe.progressVisible());
    EXPECT_TRUE(filesInFolder().isEmpty());

    // Replaced before the second click, so that the new request gets the whole body without the
    // 100000 setting.
    server.route("/big.dat", {200, body});
    stripe.clickStopResume();
    EXPECT_EQ(stripe.stopResumeCaption(), QStringLiteral("Stop"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(seen.completed.size(), 1u) << firstError();
    EXPECT_EQ(test::readFile(seen.completed[0]), body);
    // One request for each start; the body is compared whole, so bytes kept from the first attempt
    // would show as a difference.
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(DownloadStripeTest, StalledTransferKeepsItsRateThreeSecondsThenShowsZero) {
    stripe.reportProgress(2048, 0);
    stripe.onSecondTick();
    EXPECT_EQ(stripe.rateText(), QStringLiteral("2KB"));
    // After the first tick the caption still says 0B/s although rateText() already gives 2KB.
    EXPECT_EQ(stripe.Caption(), QStringLiteral("Downloaded..2KB/0B, Transfer rate 0B/s"));
    // Ticks two to four bring no new bytes and keep the rate; the fifth drops it to zero, so 1 + 3
    // + 1 = 5 seconds are counted.
    for (int second = 0; second < 3; ++second) {
        stripe.onSecondTick();
        EXPECT_EQ(stripe.rateText(), QStringLiteral("2KB")) << "second " << second;
    }
    stripe.onSecondTick();
    EXPECT_EQ(stripe.rateText(), QStringLiteral("0B"));
    EXPECT_EQ(stripe.secondsCounted(), 5);
}

struct SizeCase {
    double bytes;
    const char* text;
};

class FormatBytesTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatBytesTable, WritesTheSizeWithItsUnit) {
    EXPECT_EQ(DownloadStripe::FormatBytes2KBMBGBTB(GetParam().bytes),
              QString::fromLatin1(GetParam().text));
}

// Decimals are cut, not rounded: 1048575 / 1024 = 1023.999 gives 1023.9KB. A whole result has no
// decimal, and TB is the largest unit, so 2048TB is not carried further.
const SizeCase kSizes[] = {
    {0, "0B"},
    {1023, "1023B"},
    {1024, "1KB"},
    {1536, "1.5KB"},
    {1048575, "1023.9KB"},
    {5.5 * 1024 * 1024, "5.5MB"},
    {3.0 * 1024 * 1024 * 1024 * 1024, "3TB"},
    {2048.0 * 1024 * 1024 * 1024 * 1024, "2048TB"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FormatBytesTable, ::testing::ValuesIn(kSizes),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "1.5KB" becomes "1_5KB". They must also be unique, so two rows
                             // cannot share a text.
                             std::string name = info.param.text;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Zero seconds gives an empty text instead of a division; 3072 / 2 = 1536 bytes gives 1.5KB/s.
TEST(DownloadRate, IsEmptyForNoTimeElsePerSecond) {
    EXPECT_EQ(DownloadStripe::FormatDLRate(1000, 0), QString());
    EXPECT_EQ(DownloadStripe::FormatDLRate(3072, 2), QStringLiteral("1.5KB/s"));
}

} // namespace
} // namespace korvane
