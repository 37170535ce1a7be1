// vardimo-window-bench: "process DB" in the main window against setting the same processed
// text into the result pane alone, which is the least the window must do. Ends with the
// figure against its target. Runs on Qt's offscreen platform unless told otherwise.
//
//   vardimo-window-bench [--figures=FILE] [Google Benchmark's flags]
//   vardimo-window-bench --large=FILE
//   vardimo-window-bench --large-opened=FILE
//
// With --figures, also writes the two times and the target to FILE, for vardimo-bench's table
// (`make bench`). With --large, a large source (an export from vardimo-gen --export) is
// pasted into the source pane through the clipboard, processed and its result copied to the
// clipboard ("copy to clipboard"), once each, in a process of its own, and one line of
// figures is printed: "figures BYTES PASTE_S PASTE_STOP_S PROCESS_S PROCESS_STOP_S PEAK_MIB
// COPY_S COPY_STOP_S" (a stop: the longest time the window read no events; the peak is the
// process's over all three), for bench/window/large_sources.sh, after a line for each step:
// "timed ..." (the result cleared, the clear undone, the paste undone) and
// "after STEP in use ... the panes ... peak so far ..." (the heap in use, what the two panes'
// cores hold of it, the process's peak). --large-opened does the same by File > Open instead
// of a paste, and prints "opened BYTES OPEN_S PROCESS_S OPEN_PEAK_MIB PEAK_MIB".

#include "application.h"
#include "main.h"
#include "source_generator.h"
#include "text_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr long kLines = 100000;
constexpr double kMaxRatio = 1.5; // "process DB" against setting the result text alone

TextPane* pane(TfrmMain& window, const char* name) {
    auto* editor = window.findChild<TextPane*>(QString::fromLatin1(name));
    if (editor == nullptr) {
        std::fprintf(stderr, "vardimo-window-bench: the window has no pane %s\n", name);
        std::exit(1);
    }
    return editor;
}

QString sampleText(long lines) {
    return QString::fromStdString(
        sourcegen::generate({.lines = static_cast<std::size_t>(lines)}).text);
}

void processDb(benchmark::State& state) {
    TfrmMain window;
    pane(window, "Memo1")->setPlainText(sampleText(state.range(0)));
    for (auto _ : state) {
        window.Button1Click();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void setResultText(benchmark::State& state) {
    TfrmMain window;
    pane(window, "Memo1")->setPlainText(sampleText(state.range(0)));
    window.Button1Click();
    TextPane* result = pane(window, "Memo2");
    const QString processed = result->toPlainText();
    for (auto _ : state) {
        result->setPlainText(processed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A generated source written to a file, as a PLC editor exports it.
QString sampleFile(const QTemporaryDir& folder, long lines) {
    const QString path = folder.filePath(QStringLiteral("sample.awl"));
    QFile file(path);
    const std::string text = sourcegen::generate({.lines = static_cast<std::size_t>(lines)}).text;
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "vardimo-window-bench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// File > Open: reading, the encoding, and the text into the source pane.
void openFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = sampleFile(folder, state.range(0));
    TfrmMain window;
    for (auto _ : state) {
        window.openFile(path);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// "process DB" on an opened, unedited file: its bytes through the transformation.
void processOpenedFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = sampleFile(folder, state.range(0));
    TfrmMain window;
    window.openFile(path);
    for (auto _ : state) {
        window.Button1Click();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Ctrl+V of a large source into the source pane, through the clipboard.
void pasteSource(benchmark::State& state) {
    TfrmMain window;
    TextPane* source = pane(window, "Memo1");
    QGuiApplication::clipboard()->setText(sampleText(state.range(0)));
    for (auto _ : state) {
        source->clear();
        source->paste();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The report window's filter over 100,000 kept assignments: a text that keeps a few rows,
// then the empty filter that shows all of them again.
void filterReport(benchmark::State& state) {
    QString text = QStringLiteral("DATA_BLOCK DB 2\n  STRUCT\n   Tab : ARRAY [0 .. %1 ] OF INT ;\n"
                                  "  END_STRUCT ;\nBEGIN\n")
                       .arg(state.range(0));
    for (long i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("   Tab[%1] := %1; \n").arg(i);
    }
    text += QStringLiteral("END_DATA_BLOCK\n");
    TfrmMain window;
    pane(window, "Memo1")->setPlainText(text);
    window.Button1Click();
    window.Report1Click();
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("editFilter"));
    for (auto _ : state) {
        filter->setText(QStringLiteral("tab[9999"));
        filter->clear();
    }
}

// After a million-line "process DB" the window must stay responsive: a jump to the end of
// the result and a repaint.
void responsiveAfterMillion(benchmark::State& state) {
    TfrmMain window;
    window.show();
    pane(window, "Memo1")->setPlainText(sampleText(state.range(0)));
    window.Button1Click();
    TextPane* result = pane(window, "Memo2");
    bool atEnd = false;
    for (auto _ : state) {
        QScrollBar* bar = result->verticalScrollBar();
        bar->setValue(atEnd ? bar->minimum() : bar->maximum());
        atEnd = !atEnd;
        window.repaint();
        QCoreApplication::processEvents();
    }
}

BENCHMARK(processDb)
    ->Name("window/process_db")
    ->Arg(kLines)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(setResultText)
    ->Name("window/set_result_text")
    ->Arg(kLines)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(openFile)
    ->Name("window/open_file")
    ->Arg(kLines)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(processOpenedFile)
    ->Name("window/process_opened_file")
    ->Arg(kLines)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pasteSource)
    ->Name("window/paste")
    ->Arg(kLines)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(filterReport)
    ->Name("window/report_filter_twice")
    ->Arg(kLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(responsiveAfterMillion)
    ->Name("window/scroll_and_repaint_after")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The console table, keeping each benchmark's time per iteration for the closing figure.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    std::map<std::string, double> seconds;
};

// Paste, "process DB" and "copy to clipboard" of a large source, each timed to the window's
// next repaint.
int runLarge(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t size = bytes.size();
    if (bytes.empty()) {
        std::fprintf(stderr, "vardimo-window-bench: cannot read %s\n", path.c_str());
        return 1;
    }
    TfrmMain window;
    window.show();
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    // The clipboard's text stands for another program's; the file's bytes are the benchmark's
    // own and go, so that the peak is the window's and the clipboard's.
    std::string().swap(bytes);
    QCoreApplication::processEvents();
    TextPane* source = pane(window, "Memo1");
    // The longest time between two ticks of a timer that wants to run every 10 ms: how long
    // the window read no events.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastTick;
    double longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - lastTick).count());
        lastTick = now;
    });
    ticks.start(10);
    const auto timed = [&](auto work, double& stop) {
        const auto start = Clock::now();
        lastTick = start;
        longest = 0;
        work();
        window.repaint();
        QCoreApplication::processEvents();
        const auto end = Clock::now();
        stop = std::max(longest, std::chrono::duration<double>(end - lastTick).count());
        return std::chrono::duration<double>(end - start).count();
    };
    double pasteStop = 0;
    double processStop = 0;
    TextPane* result = pane(window, "Memo2");
    // Where the memory goes: what is in use after each step, what the panes hold of it, and
    // the process's peak so far.
    const auto memoryAfter = [&](const char* step) {
        rusage now{};
        getrusage(RUSAGE_SELF, &now);
        const double mib = 1024.0 * 1024.0;
        std::printf(
            "after %-28s in use %6.0f MiB   the panes %6.0f MiB   peak so far %6.0f MiB\n", step,
            static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / mib,
            static_cast<double>(source->buffer().memoryUse() + result->buffer().memoryUse()) / mib,
            static_cast<double>(now.ru_maxrss) / 1024.0);
    };
    memoryAfter("the text on the clipboard");
    const double paste = timed([&] { source->paste(); }, pasteStop);
    memoryAfter("the paste");
    const double process = timed([&] { window.Button1Click(); }, processStop);
    memoryAfter("process DB");
    double copyStop = 0;
    auto* copyButton = window.findChild<QPushButton*>(QStringLiteral("Button4"));
    // The window tells that the text is on the clipboard: the box is closed as soon as it is
    // up, its time counted in the copy's.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    answer.start(1);
    const double copy = timed([&] { copyButton->click(); }, copyStop);
    answer.stop();
    memoryAfter("copy to clipboard");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    // The result cleared ("clear text", undoably) and brought back, the paste undone: each
    // replaces a whole text on the window's thread.
    double clearStop = 0;
    double undoClearStop = 0;
    double undoPasteStop = 0;
    auto* clearButton = window.findChild<QPushButton*>(QStringLiteral("Button3"));
    const double clear = timed([&] { clearButton->click(); }, clearStop);
    const double undoClear = timed([&] { result->undo(); }, undoClearStop);
    const double undoPaste = timed([&] { source->undo(); }, undoPasteStop);
    std::printf("timed clear result %.3f s (stop %.3f s)   undo the clear %.3f s (stop %.3f s)   "
                "undo the paste %.3f s (stop %.3f s)\n",
                clear, clearStop, undoClear, undoClearStop, undoPaste, undoPasteStop);
    memoryAfter("the clear, its undo, the paste's");
    std::printf("figures %zu %.3f %.3f %.3f %.3f %.1f %.3f %.3f\n", size, paste, pasteStop, process,
                processStop, peak, copy, copyStop);
    return 0;
}

// File > Open and "process DB" of a large source: what the workbench keeps of a file.
// Prints "opened BYTES OPEN_S PROCESS_S OPEN_PEAK_MIB PEAK_MIB".
int runLargeOpened(const std::string& path) {
    TfrmMain window;
    window.show();
    QCoreApplication::processEvents();
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    const auto peakMib = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    };
    auto start = Clock::now();
    if (!window.openFile(QString::fromStdString(path))) {
        std::fprintf(stderr, "vardimo-window-bench: cannot open %s\n", path.c_str());
        return 1;
    }
    QCoreApplication::processEvents();
    const double open = seconds(start);
    const double openPeak = peakMib();
    start = Clock::now();
    window.Button1Click();
    QCoreApplication::processEvents();
    const double process = seconds(start);
    std::printf("opened %lld %.3f %.3f %.1f %.1f\n",
                static_cast<long long>(QFileInfo(QString::fromStdString(path)).size()), open,
                process, openPeak, peakMib());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Ours is taken out before Qt and Google Benchmark read the rest.
    std::vector<char*> arguments;
    std::string figuresFile;
    std::string largeFile;
    std::string openedFile;
    constexpr std::string_view figuresFlag = "--figures=";
    constexpr std::string_view largeFlag = "--large=";
    constexpr std::string_view openedFlag = "--large-opened=";
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i > 0 && argument.starts_with(figuresFlag)) {
            figuresFile = std::string(argument.substr(figuresFlag.size()));
        } else if (i > 0 && argument.starts_with(openedFlag)) {
            openedFile = std::string(argument.substr(openedFlag.size()));
        } else if (i > 0 && argument.starts_with(largeFlag)) {
            largeFile = std::string(argument.substr(largeFlag.size()));
        } else {
            arguments.push_back(argv[i]);
        }
    }
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();

    // The program's own application object, with its treatment of the heap.
    Application application(argc, argv);
    // The window remembers recent files: the benchmark's stay out of the user's settings.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    if (!largeFile.empty()) {
        return runLarge(largeFile);
    }
    if (!openedFile.empty()) {
        return runLargeOpened(openedFile);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto process = reporter.seconds.find("window/process_db");
    const auto show = reporter.seconds.find("window/set_result_text");
    if (process != reporter.seconds.end() && show != reporter.seconds.end()) {
        const double ratio = process->second / show->second;
        std::printf("\nThe window against its target\n");
        std::printf(
            "  \"process DB\" on %ld lines: %.0f ms; setting the result text alone: %.0f ms\n",
            kLines, process->second * 1e3, show->second * 1e3);
        std::printf("  %-46s %7.2fx %7.2fx  %s\n", "process DB vs setting the result text", ratio,
                    kMaxRatio, ratio <= kMaxRatio ? "met" : "missed");
        if (!figuresFile.empty()) {
            std::ofstream(figuresFile) << kLines << ' ' << process->second << ' ' << show->second
                                       << ' ' << kMaxRatio << '\n';
        }
    }
    return 0;
}
