#include "pane_cost.h"

#include "pane_text.h"
#include "text_pane.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string_view>
#include <vector>

namespace {

// The bytes the heap has handed out and not had back, large blocks of their own included.
long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

struct Way {
    const char* name;
    std::function<void(TextPane&, std::string_view)> put;
};

void putReset(TextPane& pane, std::string_view text) {
    putPaneText(pane, text, workbench::Undo::Reset);
}

void putKept(TextPane& pane, std::string_view text) {
    putPaneText(pane, text, workbench::Undo::Kept);
}

const std::vector<Way>& ways() {
    static const std::vector<Way> all{
        // Qt's own: the whole text in one go, with no undo history.
        {"set-plain-text",
         [](TextPane& pane, std::string_view text) {
             pane.setPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
         }},
        // "process DB": a new history, in pieces.
        {"new-history", putReset},
        // A paste, or a text put in to be undone: the insertion on the undo stack.
        {"undoable", putKept},
        // "process DB", then "clear text", which undo takes back.
        {"new-history-cleared",
         [](TextPane& pane, std::string_view text) {
             putReset(pane, text);
             putKept(pane, "");
         }},
        // "process DB", and the user scrolls to the end: the lines in view are laid out.
        {"new-history-scrolled",
         [](TextPane& pane, std::string_view text) {
             putReset(pane, text);
             pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
             pane.repaint();
         }},
        // "process DB", and the user zooms in a step.
        {"new-history-zoomed",
         [](TextPane& pane, std::string_view text) {
             putReset(pane, text);
             pane.setZoomStep(1);
             QCoreApplication::processEvents();
             pane.repaint();
         }},
    };
    return all;
}

} // namespace

int runPaneCost(const std::string& program, const std::string& path, const std::string& way) {
    if (way.empty()) {
        for (const Way& each : ways()) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromStdString(program),
                        {QString::fromStdString("--pane-cost=" + path),
                         QString::fromStdString(std::string("--way=") + each.name)});
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                return 1;
            }
        }
        return 0;
    }
    const auto found = std::find_if(ways().begin(), ways().end(),
                                    [&](const Way& each) { return way == each.name; });
    if (found == ways().end()) {
        std::fprintf(stderr, "vardimo-window-bench: no way %s\n", way.c_str());
        return 2;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vardimo-window-bench: cannot read %s\n", path.c_str());
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    TextPane* pane = TextPane::designed(nullptr, QStringLiteral("Memo2"), QRect(0, 0, 400, 300));
    // Shown first, as in the window: a pane that changes its width lays out every line again.
    pane->show();
    QCoreApplication::processEvents();
    const long long before = heapInUse();
    found->put(*pane, text);
    QCoreApplication::processEvents();
    const long long after = heapInUse();
    std::printf("pane %s %d %zu %lld\n", found->name, pane->document()->blockCount(), text.size(),
                after - before);
    delete pane;
    return 0;
}
