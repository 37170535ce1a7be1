#include "fake_window.h"

#include <algorithm>

namespace workbench::testing {

std::string FakeDesktop::resolved(const std::string& path) const {
    std::string at = path;
    for (int hops = 0; hops < 8; ++hops) {
        const auto link = links.find(at);
        if (link == links.end()) {
            break;
        }
        at = link->second;
    }
    return at;
}

ReadResult FakeDesktop::readFile(const std::string& path) {
    const auto file = files.find(resolved(path));
    if (file == files.end()) {
        return {false, {}, "No such file or directory"};
    }
    return {true, file->second, {}};
}

WriteResult FakeDesktop::writeFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string target = resolved(path);
    const std::string folderOfTarget = target.substr(0, target.rfind('/'));
    const bool folderExists =
        std::find(emptyFolders.begin(), emptyFolders.end(), folderOfTarget) != emptyFolders.end() ||
        std::any_of(files.begin(), files.end(),
                    [&](const auto& file) { return file.first.starts_with(folderOfTarget + "/"); });
    if (!folderExists) {
        return {false, "No such file or directory"};
    }
    files[target] = bytes;
    return {true, {}};
}

bool FakeDesktop::exists(const std::string& path) {
    return files.contains(resolved(path));
}

bool FakeDesktop::sameFile(const std::string& first, const std::string& second) {
    return exists(first) && exists(second) && resolved(first) == resolved(second);
}

std::string FakeDesktop::absolutePath(const std::string& path) {
    return path.starts_with('/') ? path : std::string(folder) + "/" + path;
}

bool FakeDesktop::openDocument(const std::string& path) {
    opened.push_back(path);
    return viewerWorks;
}

void FakeView::setPaneText(Pane which, std::string_view text, Undo undo) {
    PaneState& state = pane(which);
    if (undo == Undo::Kept) {
        state.history.push_back(state.text);
    } else {
        state.history.clear();
    }
    state.text = std::string(text);
    state.wholeSelected = false;
    if (which == Pane::Result) {
        busyWhileResultSet = busyDepth;
    }
}

void FakeView::busy(bool on) {
    busyDepth += on ? 1 : -1;
    busyShown = busyShown || on;
    busyUnderflow = busyUnderflow || busyDepth < 0;
}

void FakeView::tell(const Message& message) {
    answers.told(message);
}

Button FakeView::ask(const Message& message) {
    return answers.ask(message);
}

std::optional<std::string> FakeView::chooseFileToOpen(const std::string& folder) {
    return answers.choose(false, folder);
}

std::optional<std::string> FakeView::chooseFileToSave(const std::string& suggested) {
    suggestions.push_back(suggested);
    return answers.choose(true, suggested);
}

void FakeView::reportChanged(const SharedReportTable& report) {
    reportRows = actions::rowsOf(*report);
    this->report = report;
}

FakeDriver::FakeDriver() {
    bench.emplace(view, desktop, store);
    bench->start();
}

bool FakeDriver::restart() {
    // A new window on the same settings; the user's answers and what was seen stay the row's.
    actions::Answers answers = std::move(view.answers);
    bench.reset();
    view = FakeView();
    view.answers = std::move(answers);
    bench.emplace(view, desktop, store);
    bench->start();
    return true;
}

std::optional<std::string> FakeDriver::waitCursor() {
    std::string what = view.busyDepth > 0   ? "left shown"
                       : view.busyUnderflow ? "taken away more often than shown"
                       : view.busyShown     ? "shown"
                                            : "";
    view.busyShown = false;
    view.busyUnderflow = false;
    return what;
}

void FakeDriver::removeFile(const std::string& name) {
    desktop.files.erase(pathOf(name));
    desktop.links.erase(pathOf(name));
}

std::map<std::string, std::string> FakeDriver::files() {
    const std::string prefix = pathOf("");
    std::map<std::string, std::string> found;
    for (const auto& [path, bytes] : desktop.files) {
        if (path.starts_with(prefix)) {
            found[path.substr(prefix.size())] = bytes;
        }
    }
    for (const auto& [path, target] : desktop.links) {
        const auto file = desktop.files.find(desktop.resolved(path));
        if (path.starts_with(prefix) && file != desktop.files.end()) {
            found[path.substr(prefix.size())] = file->second;
        }
    }
    return found;
}

void FakeDriver::chooseNext(std::optional<std::string> path) {
    view.answers.chooseNext(std::move(path));
}

void FakeDriver::makeFile(const std::string& name, const std::string& bytes) {
    desktop.files[pathOf(name)] = bytes;
}

bool FakeDriver::makeLink(const std::string& name, const std::string& target) {
    desktop.links[pathOf(name)] = pathOf(target);
    return true;
}

std::optional<std::string> FakeDriver::fileBytes(const std::string& name) {
    const auto file = desktop.files.find(pathOf(name));
    if (file == desktop.files.end()) {
        return std::nullopt;
    }
    return file->second;
}

std::string FakeDriver::pathOf(const std::string& name) {
    return std::string(FakeDesktop::folder) + "/" + name;
}

void FakeDriver::setHelp(actions::HelpSetup setup) {
    desktop.folders = {pathOf("help")};
    if (setup != actions::HelpSetup::NoDocument) {
        makeFile("help/vardimo.pdf", "%PDF-1.4");
    }
    desktop.viewerKnown = setup != actions::HelpSetup::NoViewer;
    desktop.viewerWorks = setup != actions::HelpSetup::ViewerFails;
}

void FakeDriver::edit(Pane pane, std::string text) {
    FakeView::PaneState& state = view.pane(pane);
    state.history.push_back(state.text);
    state.text = std::move(text);
    state.wholeSelected = false;
    bench->paneEdited(pane);
}

void FakeDriver::paste(Pane pane, const std::string& text) {
    edit(pane, text);
}

void FakeDriver::type(Pane pane, const std::string& text) {
    edit(pane, view.pane(pane).text + text);
}

void FakeDriver::undo(Pane pane) {
    FakeView::PaneState& state = view.pane(pane);
    if (state.history.empty()) {
        return;
    }
    state.text = state.history.back();
    state.history.pop_back();
    bench->paneEdited(pane);
}

void FakeDriver::command(actions::Command command) {
    switch (command) {
    case actions::Command::Process:
        bench->process();
        break;
    case actions::Command::ClearSource:
        bench->clearSource();
        break;
    case actions::Command::ClearResult:
        bench->clearResult();
        break;
    case actions::Command::Copy:
        bench->copy();
        break;
    case actions::Command::Open:
        bench->open();
        break;
    case actions::Command::Save:
        bench->save();
        break;
    case actions::Command::Help:
        bench->help();
        break;
    case actions::Command::ToggleCarry:
        // As the Windows menu item: it shows the check mark the workbench gives it.
        bench->setCarryAll(!bench->carryAll());
        break;
    }
}

} // namespace workbench::testing
