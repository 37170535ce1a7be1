// The runner of the table of user actions: plays a step, reads the whole state back, and
// compares it with the state before the step changed by the step's effects.
#include "action_table.h"

#include "datablock.h"

#include <sstream>

namespace workbench::actions {

namespace {

std::string shown(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char digits[] = "0123456789ABCDEF";
                out += "\\x";
                out += digits[(c >> 4) & 0xF];
                out += digits[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string shownLines(const std::vector<std::size_t>& lines) {
    std::ostringstream out;
    out << '{';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out << (i ? ", " : "") << lines[i];
    }
    out << '}';
    return out.str();
}

std::string shownList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? ", " : "") + shown(items[i]);
    }
    return out + "]";
}

std::string_view buttonName(Button button) {
    switch (button) {
    case Button::Ok:
        return "Ok";
    case Button::Yes:
        return "Yes";
    case Button::No:
        return "No";
    case Button::Cancel:
        return "Cancel";
    case Button::ProcessFirst:
        return "ProcessFirst";
    case Button::GoOn:
        return "GoOn";
    }
    return "?";
}

std::string_view iconName(Icon icon) {
    switch (icon) {
    case Icon::None:
        return "Plain";
    case Icon::Information:
        return "Information";
    case Icon::Warning:
        return "Warning";
    case Icon::Critical:
        return "Critical";
    case Icon::Question:
        return "Question";
    }
    return "?";
}

std::string shownMessages(const std::vector<SeenMessage>& messages) {
    std::string out = "[";
    for (const SeenMessage& m : messages) {
        out += "\n  " + shown(m.title) + " " + shown(m.text) + " (" + m.buttons + ") -> " +
               std::string(buttonName(m.answer));
    }
    return out + "]";
}

std::string shownDialogs(const std::vector<SeenDialog>& dialogs) {
    std::string out = "[";
    for (const SeenDialog& d : dialogs) {
        out += std::string(out.size() > 1 ? ", " : "") + (d.save ? "save at " : "open at ") +
               shown(d.start);
    }
    return out + "]";
}

std::string shownFiles(const std::map<std::string, std::string>& files) {
    std::string out = "{";
    for (const auto& [name, bytes] : files) {
        out += "\n  " + name + ": " + shown(bytes);
    }
    return out + "}";
}

// The row's text with each {NAME} in place of the path of the row's file NAME.
std::string withPaths(const std::string& text, Driver& driver) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        out += text.substr(at, open - at);
        out += driver.shownPathOf(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out + text.substr(at);
}

// A path as a row names it: relative to the row's folder, or "~/..." under the home folder.
struct Names {
    std::string folder;
    std::string home;

    std::string operator()(const std::string& path) const {
        if (const std::optional<std::string> inFolder = under(path, folder)) {
            return inFolder->empty() ? "." : *inFolder;
        }
        if (const std::optional<std::string> atHome = under(path, home)) {
            return atHome->empty() ? "~" : "~/" + *atHome;
        }
        return path;
    }
    static std::optional<std::string> under(const std::string& path, const std::string& base) {
        if (base.empty() || !path.starts_with(base)) {
            return std::nullopt;
        }
        if (path.size() == base.size()) {
            return std::string();
        }
        const char next = path[base.size()];
        if (next != '/' && next != '\\') {
            return std::nullopt;
        }
        std::string rest = path.substr(base.size() + 1);
        for (char& c : rest) {
            if (c == '\\') {
                c = '/';
            }
        }
        return rest;
    }
};

constexpr std::string_view listSeparator = " | ";

std::string joinedList(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? std::string(listSeparator) : "") + items[i];
    }
    return out;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) {
        return items;
    }
    std::size_t at = 0;
    for (std::size_t next = text.find(listSeparator); next != std::string::npos;
         next = text.find(listSeparator, at)) {
        items.push_back(text.substr(at, next - at));
        at = next + listSeparator.size();
    }
    items.push_back(text.substr(at));
    return items;
}

State stateOf(Driver& driver) {
    const Names named{driver.folder(), driver.homeFolder()};
    State state;
    for (const Pane pane : {Pane::Source, Pane::Result}) {
        const int i = pane == Pane::Source ? 0 : 1;
        state.panes[i] = driver.paneText(pane);
        state.marks[i] = driver.markedLines(pane);
        state.changed[i] = driver.changedLines(pane);
    }
    state.summary = driver.summary();
    state.summaryTip = driver.summaryTip();
    state.title = driver.title();
    state.clipboard = driver.clipboard();
    state.reportRows = driver.reportRows();
    state.reportWindow = driver.reportWindowText();
    for (const std::string& path : driver.recentFiles()) {
        state.recent.push_back(named(path));
    }
    state.carryChecked = driver.carryChecked();
    state.settings = driver.settings();
    // The paths the settings keep, as the row names them.
    state.settings[std::string(settings::lastFolder.name)] =
        named(state.settings[std::string(settings::lastFolder.name)]);
    std::vector<std::string> recent =
        splitList(state.settings[std::string(settings::recentFiles.name)]);
    for (std::string& path : recent) {
        path = named(path);
    }
    state.settings[std::string(settings::recentFiles.name)] = joinedList(recent);
    state.messages = driver.messages();
    state.dialogs = driver.dialogs();
    for (SeenDialog& dialog : state.dialogs) {
        dialog.start = named(dialog.start);
    }
    state.files = driver.files();
    for (const std::string& path : driver.documentsOpened()) {
        state.documents.push_back(named(path));
    }
    state.helpNote = driver.helpWindowNote();
    state.waitCursor = driver.waitCursor();
    state.history[0] = driver.undoHistory(Pane::Source);
    state.history[1] = driver.undoHistory(Pane::Result);
    return state;
}

std::string_view commandName(Command command) {
    switch (command) {
    case Command::Process:
        return "process DB";
    case Command::ClearSource:
        return "left clear text";
    case Command::ClearResult:
        return "right clear text";
    case Command::Copy:
        return "copy to clipboard";
    case Command::Open:
        return "File > Open";
    case Command::Save:
        return "File > Save";
    case Command::Help:
        return "Help > Help";
    case Command::ToggleCarry:
        return "Options > Carry";
    }
    return "?";
}

std::string describe(const Action& action) {
    const std::string pane = action.pane == Pane::Source ? "source" : "result";
    switch (action.kind) {
    case Action::Kind::File:
        return "file " + action.name;
    case Action::Kind::Link:
        return "link " + action.name;
    case Action::Kind::Remove:
        return "remove " + action.name;
    case Action::Kind::Help:
        return "help set up";
    case Action::Kind::Clipboard:
        return "clipboard set";
    case Action::Kind::Paste:
        return "paste into the " + pane + " pane";
    case Action::Kind::Type:
        return "type into the " + pane + " pane";
    case Action::Kind::Undo:
        return "undo in the " + pane + " pane";
    case Action::Kind::Command:
        return std::string(commandName(action.command));
    case Action::Kind::Drop:
        return "drop " + action.name;
    case Action::Kind::Recent:
        return "recent file " + std::to_string(action.index + 1);
    case Action::Kind::Answer:
        return "answer " + std::string(buttonName(action.button));
    case Action::Kind::Choose:
        return action.cancel ? "cancel the dialog" : "choose " + action.name;
    case Action::Kind::Keyboard:
        return std::string(commandName(action.command)) + " by keyboard";
    case Action::Kind::Keys:
        return "keys " + action.text;
    case Action::Kind::Heading:
        return "click heading " + std::to_string(action.index);
    case Action::Kind::Filter:
        return "filter " + shown(action.text);
    case Action::Kind::ChangesOnly:
        return action.on ? "tick changes only" : "clear changes only";
    case Action::Kind::Restart:
        return "restart";
    }
    return "?";
}

enum class Played { Step, Arranged, Impossible };

Played play(const Action& action, Driver& driver) {
    switch (action.kind) {
    case Action::Kind::File:
        driver.makeFile(action.name, action.text);
        return Played::Arranged;
    case Action::Kind::Link:
        return driver.makeLink(action.name, action.text) ? Played::Arranged : Played::Impossible;
    case Action::Kind::Remove:
        driver.removeFile(action.name);
        return Played::Arranged;
    case Action::Kind::Help:
        driver.setHelp(action.help);
        return Played::Arranged;
    case Action::Kind::Clipboard:
        driver.putOnClipboard(action.text);
        return Played::Arranged;
    case Action::Kind::Paste:
        driver.paste(action.pane, action.text);
        return Played::Step;
    case Action::Kind::Type:
        driver.type(action.pane, action.text);
        return Played::Step;
    case Action::Kind::Undo:
        driver.undo(action.pane);
        return Played::Step;
    case Action::Kind::Command:
        driver.command(action.command);
        return Played::Step;
    case Action::Kind::Keyboard:
        return driver.pressByKeyboard(action.command) ? Played::Step : Played::Impossible;
    case Action::Kind::Keys:
        return driver.pressKeys(action.text) ? Played::Step : Played::Impossible;
    case Action::Kind::Heading:
        return driver.clickReportHeading(static_cast<int>(action.index)) ? Played::Step
                                                                         : Played::Impossible;
    case Action::Kind::Filter:
        return driver.filterReport(action.text) ? Played::Step : Played::Impossible;
    case Action::Kind::Drop:
        driver.drop(driver.pathOf(action.name));
        return Played::Step;
    case Action::Kind::Recent:
        driver.openRecent(action.index);
        return Played::Step;
    case Action::Kind::ChangesOnly:
        return driver.showChangesOnly(action.on) ? Played::Step : Played::Impossible;
    case Action::Kind::Restart:
        return driver.restart() ? Played::Step : Played::Impossible;
    case Action::Kind::Answer:
        driver.answerNext(action.button);
        return Played::Step;
    case Action::Kind::Choose:
        driver.chooseNext(action.cancel ? std::nullopt
                                        : std::optional<std::string>(driver.pathOf(action.name)));
        return Played::Step;
    }
    return Played::Step;
}

// The state after the step as the row expects it: the state before, changed by what the
// step does to its pane by itself and by the effects it names. False when the view cannot
// show an effect (the row is then skipped).
bool expect(State& state, const State& before, const Effect& effect, Driver& driver,
            std::vector<std::string>& failures) {
    const int pane = effect.pane == Pane::Source ? 0 : 1;
    switch (effect.kind) {
    case Effect::Kind::PaneText:
        state.panes[pane] = effect.text;
        break;
    case Effect::Kind::Marked:
        state.marks[pane] = effect.lines;
        state.changed[pane] = effect.changed;
        break;
    case Effect::Kind::Summary:
        state.summary = withPaths(effect.text, driver);
        break;
    case Effect::Kind::Title:
        state.title = effect.text;
        break;
    case Effect::Kind::Clipboard:
        state.clipboard = effect.text;
        break;
    case Effect::Kind::Messages:
        for (SeenMessage m : effect.messages) {
            m.text = withPaths(m.text, driver);
            state.messages.push_back(std::move(m));
        }
        break;
    case Effect::Kind::Dialogs:
        state.dialogs.insert(state.dialogs.end(), effect.dialogs.begin(), effect.dialogs.end());
        break;
    case Effect::Kind::File:
        state.files[effect.name] = effect.text;
        break;
    case Effect::Kind::NoFile:
        state.files.erase(effect.name);
        break;
    case Effect::Kind::Processed: {
        const auto input = state.files.find(effect.source);
        if (input == state.files.end()) {
            failures.push_back("no file " + effect.source + " to process");
            break;
        }
        datablock::Options options;
        options.carryArraysAndStructures = effect.on;
        state.files[effect.name] = datablock::processText(input->second, nullptr, options);
        break;
    }
    case Effect::Kind::Documents:
        state.documents.insert(state.documents.end(), effect.names.begin(), effect.names.end());
        break;
    case Effect::Kind::HelpNote:
        state.helpNote = withPaths(effect.text, driver);
        break;
    case Effect::Kind::Report:
        if (!state.reportWindow) {
            return false;
        }
        state.reportWindow = effect.text;
        break;
    case Effect::Kind::ReportRows:
        state.reportRows = effect.text;
        break;
    case Effect::Kind::Recent:
        state.recent = effect.names;
        state.settings[std::string(settings::recentFiles.name)] = joinedList(effect.names);
        break;
    case Effect::Kind::Carry:
        state.carryChecked = effect.on;
        state.settings[std::string(settings::carryAll.name)] = effect.on ? "true" : "false";
        break;
    case Effect::Kind::Setting:
        state.settings[effect.name] = effect.text;
        break;
    case Effect::Kind::Busy:
        if (state.waitCursor) {
            state.waitCursor = "shown";
        }
        break;
    case Effect::Kind::Undoable:
        if (state.history[pane]) {
            state.history[pane]->push_back(before.panes[pane]);
        }
        break;
    case Effect::Kind::NewHistory:
        if (state.history[pane]) {
            state.history[pane]->clear();
        }
        break;
    case Effect::Kind::Focus:
    case Effect::Kind::Selected:
        break;
    case Effect::Kind::Several:
        for (const Effect& part : effect.parts) {
            if (!expect(state, before, part, driver, failures)) {
                return false;
            }
        }
        break;
    }
    return true;
}

// A message text ending in '*' names the start of the message only (the rest is the
// platform's own wording of an error).
void matchWildcards(std::vector<SeenMessage>& expected, std::vector<SeenMessage>& actual) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SeenMessage& m = expected[i];
        if (m.text.ends_with('*')) {
            m.text.pop_back();
            if (i < actual.size() && actual[i].text.starts_with(m.text)) {
                actual[i].text = m.text;
            }
        }
    }
}

void compare(State expected, State actual, const std::string& step,
             std::vector<std::string>& failures) {
    const auto differ = [&](std::string_view what, const std::string& wanted,
                            const std::string& got) {
        if (wanted != got) {
            failures.push_back("after " + step + ": " + std::string(what) + ": expected " + wanted +
                               ", got " + got);
        }
    };
    differ("source pane", shown(expected.panes[0]), shown(actual.panes[0]));
    differ("result pane", shown(expected.panes[1]), shown(actual.panes[1]));
    differ("marked lines of the source pane", shownLines(expected.marks[0]),
           shownLines(actual.marks[0]));
    differ("marked lines", shownLines(expected.marks[1]), shownLines(actual.marks[1]));
    differ("lines of the source pane marked as changing", shownLines(expected.changed[0]),
           shownLines(actual.changed[0]));
    differ("lines marked as changing", shownLines(expected.changed[1]),
           shownLines(actual.changed[1]));
    differ("summary", shown(expected.summary), shown(actual.summary));
    if (actual.summaryTip) {
        // The tip of a summary says the summary in full and where the full report is.
        const std::string tip = expected.summary.empty()
                                    ? std::string()
                                    : expected.summary +
                                          "\nClick here, or press F6, for the full report: every "
                                          "block and every assignment kept as declared.";
        differ("summary's tooltip", shown(tip), shown(*actual.summaryTip));
    }
    differ("title", shown(expected.title), shown(actual.title));
    differ("clipboard", shown(expected.clipboard), shown(actual.clipboard));
    differ("report", shown(expected.reportRows), shown(actual.reportRows));
    if (actual.reportWindow) {
        differ("report window", shown(expected.reportWindow.value_or("")),
               shown(*actual.reportWindow));
    }
    differ("recent files", shownList(expected.recent), shownList(actual.recent));
    differ("carry option", expected.carryChecked ? "checked" : "unchecked",
           actual.carryChecked ? "checked" : "unchecked");
    std::string wantedSettings;
    for (const auto& [key, value] : expected.settings) {
        wantedSettings += "\n  " + key + " = " + shown(value);
    }
    std::string gotSettings;
    for (const auto& [key, value] : actual.settings) {
        gotSettings += "\n  " + key + " = " + shown(value);
    }
    differ("settings", wantedSettings, gotSettings);
    matchWildcards(expected.messages, actual.messages);
    differ("messages", shownMessages(expected.messages), shownMessages(actual.messages));
    differ("file dialogs", shownDialogs(expected.dialogs), shownDialogs(actual.dialogs));
    differ("files", shownFiles(expected.files), shownFiles(actual.files));
    differ("documents opened", shownList(expected.documents), shownList(actual.documents));
    differ("help window", shown(expected.helpNote), shown(actual.helpNote));
    if (actual.waitCursor) {
        differ("wait cursor", shown(expected.waitCursor.value_or("")), shown(*actual.waitCursor));
    }
    for (const int pane : {0, 1}) {
        if (actual.history[pane]) {
            differ(pane == 0 ? "undo history of the source pane"
                             : "undo history of the result pane",
                   shownList(expected.history[pane].value_or(std::vector<std::string>{})),
                   shownList(*actual.history[pane]));
        }
    }
}

void checkFocus(const Effect& effect, Driver& driver, const std::string& step,
                std::vector<std::string>& failures) {
    if (effect.kind == Effect::Kind::Several) {
        for (const Effect& part : effect.parts) {
            checkFocus(part, driver, step, failures);
        }
    } else if (effect.kind == Effect::Kind::Selected) {
        const std::optional<bool> selected = driver.wholeTextSelected(effect.pane);
        if (selected && !*selected) {
            failures.push_back("after " + step + ": the pane's whole text is not selected");
        }
    } else if (effect.kind == Effect::Kind::Focus) {
        const std::optional<std::string> focus = driver.focus();
        if (focus && *focus != effect.name) {
            failures.push_back("after " + step + ": focus: expected " + effect.name + ", got " +
                               *focus);
        }
    }
}

} // namespace

SeenMessage seenOf(const Message& message, Button answer) {
    std::string buttons = std::string(iconName(message.icon)) + ": ";
    if (message.choices.empty()) {
        buttons += "OK";
    } else {
        for (std::size_t i = 0; i < message.choices.size(); ++i) {
            buttons += (i ? ", " : "") + captionOf(message.choices[i]);
        }
        buttons += "; Enter " + std::string(buttonName(message.defaultButton)) + ", Esc " +
                   std::string(buttonName(message.escapeButton));
    }
    return {message.title, message.text, answer, buttons};
}

std::map<std::string, std::string> settingsOf(SettingsStore& store) {
    const Settings settings(store);
    return {
        {std::string(settings::lineNumbers.name),
         settings.get(settings::lineNumbers) ? "true" : "false"},
        {std::string(settings::carryAll.name), settings.get(settings::carryAll) ? "true" : "false"},
        {std::string(settings::lastFolder.name), settings.get(settings::lastFolder)},
        {std::string(settings::recentFiles.name), joinedList(settings.get(settings::recentFiles))},
    };
}

std::string rowsOf(const ReportTable& report) {
    std::string rows;
    for (std::size_t i = 0; i < report.rowCount(); ++i) {
        rows += report.rowText(i) + "\n";
    }
    return rows;
}

Outcome run(const Row& row, Driver& driver) {
    Outcome outcome;
    State before = stateOf(driver);
    // A window that starts on no settings shows nothing but its name.
    State fresh;
    fresh.title = "QUENLOW Vardimo";
    fresh.reportWindow = before.reportWindow ? std::optional<std::string>("") : std::nullopt;
    if (before.waitCursor) {
        fresh.waitCursor = "";
    }
    for (const int pane : {0, 1}) {
        if (before.history[pane]) {
            fresh.history[pane].emplace();
        }
    }
    fresh.settings = {{std::string(settings::lineNumbers.name), "true"},
                      {std::string(settings::carryAll.name), "false"},
                      {std::string(settings::lastFolder.name), ""},
                      {std::string(settings::recentFiles.name), ""}};
    compare(fresh, before, "the start", outcome.failures);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        const Step& step = row.steps[i];
        const std::string name = "step " + std::to_string(i + 1) + " (" + describe(step.does) + ")";
        const std::size_t unanswered = driver.unansweredQuestions();
        const Played played = play(step.does, driver);
        if (played == Played::Impossible) {
            outcome.skipped = true;
            return outcome;
        }
        State after = stateOf(driver);
        if (played == Played::Arranged && !step.then.empty()) {
            outcome.failures.push_back(name + " sets the row up: it can name no effects");
        }
        if (played == Played::Step) {
            State expected = before;
            // The wait cursor tells of the step itself: it comes up only when the step names it.
            if (expected.waitCursor) {
                expected.waitCursor = "";
            }
            // The user's own edits go onto the pane's undo history, and undo takes them off.
            const int pane = step.does.pane == Pane::Source ? 0 : 1;
            std::optional<std::vector<std::string>>& history = expected.history[pane];
            if (step.does.kind == Action::Kind::Paste) {
                expected.panes[pane] = step.does.text;
            } else if (step.does.kind == Action::Kind::Type) {
                expected.panes[pane] += step.does.text;
            }
            if (history &&
                (step.does.kind == Action::Kind::Paste || step.does.kind == Action::Kind::Type)) {
                history->push_back(before.panes[pane]);
            } else if (history && step.does.kind == Action::Kind::Undo && !history->empty()) {
                expected.panes[pane] = history->back();
                history->pop_back();
            }
            for (const Effect& effect : step.then) {
                if (!expect(expected, before, effect, driver, outcome.failures)) {
                    outcome.skipped = true;
                    return outcome;
                }
                checkFocus(effect, driver, name, outcome.failures);
            }
            compare(std::move(expected), after, name, outcome.failures);
        }
        if (const std::size_t n = driver.unansweredQuestions() - unanswered; n > 0) {
            outcome.failures.push_back("after " + name + ": " + std::to_string(n) +
                                       " question(s) or dialog(s) came without an answer waiting");
        }
        before = std::move(after);
    }
    if (const std::size_t n = driver.unusedAnswers(); n > 0) {
        outcome.failures.push_back(std::to_string(n) + " answer(s) left over: never asked");
    }
    return outcome;
}

void Answers::answerNext(Button button) {
    buttons_.push_back(button);
}

void Answers::chooseNext(std::optional<std::string> path) {
    paths_.push_back(std::move(path));
}

void Answers::told(const Message& message) {
    seen_.push_back(seenOf(message, Button::Ok));
}

Button Answers::ask(const Message& message) {
    Button answer = message.escapeButton;
    if (buttons_.empty()) {
        ++unanswered_;
    } else {
        answer = buttons_.front();
        buttons_.pop_front();
    }
    seen_.push_back(seenOf(message, answer));
    return answer;
}

std::optional<std::string> Answers::choose(bool save, const std::string& start) {
    dialogs_.push_back({save, start});
    if (paths_.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    std::optional<std::string> chosen = std::move(paths_.front());
    paths_.pop_front();
    return chosen;
}

std::string identifierOf(const Row& row, std::size_t place) {
    std::string name = std::to_string(place) + "_";
    bool wordStarts = true;
    for (const char c : row.name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            wordStarts = true;
            continue;
        }
        name += wordStarts && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStarts = false;
    }
    return name;
}

} // namespace workbench::actions
