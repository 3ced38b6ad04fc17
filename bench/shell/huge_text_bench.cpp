// The processor time of the whole process from writing the page number to a page built, drawn
// and used (hovered, clicked, typed into, scrolled) when the page holds a text of 40 MB in one
// place (a label's caption or tooltip, a variable shown in a label, the text a label's click
// loads, a text box, a scrolling text, a scrolling text naming a variable), and when each of
// the 24 object kinds has a caption and a tooltip of 1 MB, on one page and on a page of each kind
// alone. The reference, measured in the
// same run and the same rounds: the same page with a short text. Counters: "huge_ms" and
// "short_ms" are the median processor milliseconds of a round of each, "huge_min_ms" and
// "huge_max_ms" the least and the most, "x_short" the ratio of the medians; where the user does
// something on the page, "use_ms" is the median of that part alone (the click that loads a text,
// the hover that shows a tooltip). The processor time of the process counts every thread, as the
// decoding ahead runs on threads of its own.

#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

using namespace korvane;

namespace {

constexpr qsizetype kMiB = qsizetype(1) << 20;

// A text of words of the size given, which wraps wherever a control wraps.
QString words(qsizetype size) {
    const QString unit = QStringLiteral("Korvane shows huge texts bounded. ");
    QString text = unit.repeated(size / unit.size());
    return text + QString(size - text.size(), u'x');
}

QString record(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << bench::field(field);
    while (quoted.size() < 14)
        quoted << QStringLiteral("\"\"");
    return quoted.join(u',');
}

QByteArray pageOf(const QStringList& records) {
    return (bench::formRecord(1, QStringLiteral("16777215"), 9000, 12000) + "\r\n" +
            records.join(QStringLiteral("\r\n")) + "\r\n")
        .toLatin1();
}

QString labelWith(const QString& caption, const QString& tip, const QString& tag = QString()) {
    return record({"obj2", "1", caption, "300", "300", "1500", "3000", tag, "1", tip, "16777215",
                   "0", "0**qk**0", ""});
}

// Every object kind, its caption at "{C}" and its tooltip at "{T}" where its record holds them.
const QStringList kKindRecords[] = {
    {"obj1", "1", "{C}", "450", "1050", "600", "1500", "", "14737632", "0", "", "", "{T}"},
    {"MacBT", "1", "{C}", "450", "2300", "600", "1500", "", "16772528", "3", "", "", "{T}"},
    {"obj2", "1", "{C}", "450", "300", "600", "1500", "", "1", "{T}", "16777215", "0", "0**qk**0"},
    {"txt", "1", "{C}", "1650", "1050", "600", "1500", "", "", "", "16777215", "1", "0**qk**0",
     "9**qk**Arial**qk**False**qk**0**qk**17173"},
    {"picture2", "1", "{C}", "450", "450", "600", "1500", "{T}"},
    {"WMPlayer", "1", "{C}", "450", "450", "600", "1500"},
    {"metrodes1", "1", "0", "450", "1050", "600", "1500", "", "1", "A tile", "14448670", "16777215",
     "1",
     "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**16099930**qk**57**qk**Arial**qk**False**qk**"
     "False**qk**{T}"},
    {"ComboBox", "1", "{C}", "5400", "3120", "600", "1500", "{T}", "0", "16777215", "Arial", "10",
     "False", "False**qk**0"},
    {"slideshow", "1", "{C}", "450", "1140", "600", "1500", "2500"},
    {"rt", "1", "{C}", "450", "3300", "600", "1500", "Data\\none.rtf", "16777215"},
    {"web", "1", "{C}", "450", "450", "600", "1500", "{T}"},
    {"picture3", "1", "{C}", "450", "450", "600", "1500", "{T}"},
    {"thumb", "1", "{C}", "4650", "1140", "600", "1500", "Arial", "False", "10**qk**0",
     "16777215**qk**0", "0**qk**255", "{T}"},
    {"file", "1", "{C}", "5400", "1500", "600", "1500", "Data", "", "", "16777215"},
    {"lnk", "1", "{C}", "450", "2400", "600", "1500", "", "", "", "255", "3", "{T}"},
    {"Aap", "1", "{T}", "3300", "1650", "600", "1500", "False", "", "", "", "", "",
     "0**qk**0**qk**{C}"},
    {"Image", "1", "{C}", "2100", "1200", "600", "1500", "True", "", "", "", "", "{T}"},
    {"gif", "1", "{C}", "450", "450", "600", "1500", "16444128"},
    {"Shaper1", "1", "1", "5850", "1380", "600", "1500", "", "1", "{T}", "15444600", "", "",
     "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**0**qk**0**qk**Arial**qk**False**qk**False**qk**"
     "{T}"},
    {"opt", "1", "{C}", "1200", "4350", "600", "1500", "", "", "{T}", "16576744"},
    {"imageover", "1", "{C}", "4650", "2700", "600", "1500", "", "16777215", "16777215",
     "10**qk**Arial", "", "{T}"},
    {"PDF", "1", "{C}", "450", "450", "600", "1500", "", "", "", "", "", "{T}"},
    {"bsGradientLabel1", "1", "{C}", "3600", "1050", "600", "1500", "", "9445376", "16576744",
     "10**qk**Arial**qk**0", "1", "2", "2**qk**16777215**qk**0**qk**4210752**qk**1"},
    {"Scroll1", "1", "{C}", "450", "2820", "600", "1500", "", "40", "{T}", "16777215"},
};

constexpr int kKindCount = int(std::size(kKindRecords));

QString kindRecord(int kind, const QString& caption, const QString& tip) {
    QStringList fields = kKindRecords[kind];
    for (QString& field : fields)
        field.replace(QStringLiteral("{C}"), caption).replace(QStringLiteral("{T}"), tip);
    return record(fields);
}

QByteArray kindsPage(const QString& caption, const QString& tip) {
    QStringList records;
    for (int kind = 0; kind < kKindCount; ++kind)
        records << kindRecord(kind, caption, tip);
    return pageOf(records);
}

// One place of a huge text: the page that holds it and what the user does on it.
struct Place {
    const char* name;
    QByteArray (*page)(const QString& text);
    void (*use)(MainWindow& window);
};

void noUse(MainWindow&) {}

const Place kPlaces[] = {
    {"LabelCaption", [](const QString& text) { return pageOf({labelWith(text, "tip")}); }, noUse},
    {"LabelTooltip", [](const QString& text) { return pageOf({labelWith("Hover me", text)}); },
     [](MainWindow& w) {
         QToolTip::showText(w.labels(1)->mapToGlobal(QPoint(2, 2)), w.labels(1)->toolTip(),
                            w.labels(1));
         QToolTip::hideText();
     }},
    // The variable's value is the text (Variable.ver); the page names the variable.
    {"VariableShownInALabel",
     [](const QString& text) {
         return pageOf(
             {labelWith(text.size() > 100 ? "<var>big</var>" : "<var>small</var>", "tip")});
     },
     noUse},
    {"LoadlblOfAClick",
     [](const QString& text) {
         return pageOf({labelWith("Click me", "tip", "loadlbl***Sepa***Shown***Sepa***" + text)});
     },
     [](MainWindow& w) {
         w.labels(1)->raiseClick();
         w.grab();
     }},
    {"TextBox",
     [](const QString& text) {
         return pageOf(
             {record({"txt", "1", text, "300", "2000", "3000", "6000", "", "", "", "16777215", "1",
                      "0**qk**0", "9**qk**Arial**qk**False**qk**0**qk**17173"})});
     },
     [](MainWindow& w) {
         StyledTextBox& box = *w.textBoxes(1);
         QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
         QApplication::sendEvent(box.box(box.shownBox()), &press);
     }},
    {"ScrollingText",
     [](const QString& text) {
         return pageOf({record({"Scroll1", "1", text, "300", "2000", "600", "6000", "", "40", "tip",
                                "16777215", "0**qk**0", "255**qk**1", "10**qk**Arial**qk**0"})});
     },
     [](MainWindow& w) {
         for (int step = 0; step < 20; ++step)
             w.scrollingTexts(1)->onStepTimer();
     }},
    // The caption names the variable twice, so that its expansion is a text of its own: made
    // once, not at every step, while the variables stay as they are.
    {"VariableInAScrollingText",
     [](const QString& text) {
         const QString name = text.size() > 100 ? "big" : "small";
         return pageOf({record({"Scroll1", "1", "<var>" + name + "</var> <var>" + name + "</var>",
                                "300", "2000", "600", "6000", "", "40", "tip", "16777215",
                                "0**qk**0", "255**qk**1", "10**qk**Arial**qk**0"})});
     },
     [](MainWindow& w) {
         for (int step = 0; step < 20; ++step)
             w.scrollingTexts(1)->onStepTimer();
     }},
};
constexpr int kPlaceCount = int(std::size(kPlaces));

// Pages: 1 empty; for each place 2 + 2i with the 40 MB text and 3 + 2i with a short one; then
// the page of every kind with 1 MB texts and with short ones; then each kind alone, with 1 MB
// texts and with short ones.
int hugePage(int place) {
    return 2 + 2 * place;
}
const int kKindsPage = hugePage(kPlaceCount);
int kindPage(int kind) {
    return kKindsPage + 2 + 2 * kind;
}

bench::PageBenchProject& project() {
    static bench::PageBenchProject p = [] {
        const QString huge = words(40 * kMiB);
        const QString shortText = words(40);
        std::vector<bench::ProjectFile> members{{"sys1 .esr", pageOf({})}};
        QByteArray directory;
        for (int place = 0; place < kPlaceCount; ++place) {
            for (const int page : {hugePage(place), hugePage(place) + 1}) {
                const QString& text = page == hugePage(place) ? huge : shortText;
                members.emplace_back(QStringLiteral("sys%1 .esr").arg(page),
                                     kPlaces[place].page(text));
                directory += QByteArray::number(page) + "#lbl#1#Shown\r\n";
            }
        }
        const QString megabyte = QString(kMiB, u'C');
        const QString tip = QStringLiteral("tip words ").repeated(kMiB / 10);
        members.emplace_back(QStringLiteral("sys%1 .esr").arg(kKindsPage),
                             kindsPage(megabyte, tip));
        members.emplace_back(QStringLiteral("sys%1 .esr").arg(kKindsPage + 1),
                             kindsPage(QStringLiteral("Caption"), QStringLiteral("tip")));
        for (int kind = 0; kind < kKindCount; ++kind) {
            members.emplace_back(QStringLiteral("sys%1 .esr").arg(kindPage(kind)),
                                 pageOf({kindRecord(kind, megabyte, tip)}));
            members.emplace_back(
                QStringLiteral("sys%1 .esr").arg(kindPage(kind) + 1),
                pageOf({kindRecord(kind, QStringLiteral("Caption"), QStringLiteral("tip"))}));
        }
        members.emplace_back(QStringLiteral("name.nme"), directory);
        const QByteArray variables =
            "big#ver#" + huge.toLatin1() + "\r\nsmall#ver#" + shortText.toLatin1() + "\r\n";
        return bench::PageBenchProject(members, {{QStringLiteral("Variable.ver"), variables}});
    }();
    return p;
}

double processCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

struct PageTime {
    double wholeNs = 0; // showing the page and using it
    double useNs = 0;   // using it alone
};

// The processor time of showing the page and using it, the empty page shown before.
PageTime timePage(MainWindow& window, int page, void (*use)(MainWindow&)) {
    window.pageNumber.setText(QStringLiteral("1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double start = processCpuNs();
    window.pageNumber.setText(QString::number(page));
    window.grab();
    const double shown = processCpuNs();
    use(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double end = processCpuNs();
    return {end - start, end - shown};
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void runPages(benchmark::State& state, int hugeNumber, void (*use)(MainWindow&)) {
    project();
    MainWindow window;
    window.Load();
    std::vector<double> huge;
    std::vector<double> shortText;
    std::vector<double> hugeUse;
    for (auto _ : state) {
        const PageTime round = timePage(window, hugeNumber, use);
        shortText.push_back(timePage(window, hugeNumber + 1, use).wholeNs);
        huge.push_back(round.wholeNs);
        hugeUse.push_back(round.useNs);
        state.SetIterationTime(round.wholeNs / 1e9);
    }
    state.counters["huge_ms"] = medianOf(huge) / 1e6;
    state.counters["huge_min_ms"] = *std::min_element(huge.begin(), huge.end()) / 1e6;
    state.counters["huge_max_ms"] = *std::max_element(huge.begin(), huge.end()) / 1e6;
    state.counters["short_ms"] = medianOf(shortText) / 1e6;
    state.counters["x_short"] = medianOf(huge) / medianOf(shortText);
    if (use != noUse) state.counters["use_ms"] = medianOf(hugeUse) / 1e6;
}

const bool kRegistered = [] {
    for (int place = 0; place < kPlaceCount; ++place) {
        benchmark::RegisterBenchmark((std::string("BM_Text40MB/") + kPlaces[place].name).c_str(),
                                     [place](benchmark::State& state) {
                                         runPages(state, hugePage(place), kPlaces[place].use);
                                     })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        benchmark::RegisterBenchmark(
            (std::string("BM_Kind1MB/") + kKindRecords[kind].front().toStdString()).c_str(),
            [kind](benchmark::State& state) { runPages(state, kindPage(kind), noUse); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

void BM_EveryKind1MB(benchmark::State& state) {
    runPages(state, kKindsPage, noUse);
}
BENCHMARK(BM_EveryKind1MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
