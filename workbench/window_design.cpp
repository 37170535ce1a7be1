#include "window_design.h"

#include <algorithm>
#include <stdexcept>

namespace workbench::design {

const Control& control(std::string_view name) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const Control& c) { return c.name == name; });
    if (found == controls.end()) {
        throw std::logic_error("the window's design has no control " + std::string(name));
    }
    return *found;
}

int zoomedSteps(int current, int steps) {
    return std::clamp(current + steps, smallestPaneFont - paneFont.pixels,
                      largestPaneFont - paneFont.pixels);
}

bool onKeypad(Key key) {
    return key == Key::Enter || key == Key::KeypadPlus || key == Key::KeypadMinus ||
           key == Key::KeypadZero;
}

std::string nameOf(const Shortcut& shortcut) {
    std::string name;
    if (shortcut.ctrl) {
        name += "Ctrl+";
    }
    if (shortcut.shift) {
        name += "Shift+";
    }
    switch (shortcut.key) {
    case Key::O:
        return name + "O";
    case Key::S:
        return name + "S";
    case Key::C:
        return name + "C";
    case Key::F1:
        return name + "F1";
    case Key::F5:
        return name + "F5";
    case Key::F6:
        return name + "F6";
    case Key::Return:
        return name + "Return";
    case Key::Enter:
        return name + "Enter";
    case Key::Plus:
    case Key::KeypadPlus:
        return name + "+";
    case Key::Equal:
        return name + "=";
    case Key::Minus:
    case Key::KeypadMinus:
        return name + "-";
    case Key::Zero:
    case Key::KeypadZero:
        return name + "0";
    }
    return name;
}

std::string toolTipOf(const ButtonKeys& keys) {
    std::string names;
    for (const Shortcut& shortcut : keys.shortcuts) {
        if (!onKeypad(shortcut.key)) {
            names += (names.empty() ? "" : ", ") + nameOf(shortcut);
        }
    }
    return std::string(keys.toolTip) + " (" + names + ")";
}

Command commandOf(std::string_view button) {
    if (button == "Button1") {
        return Command::Process;
    }
    if (button == "Button2") {
        return Command::ClearSource;
    }
    if (button == "Button3") {
        return Command::ClearResult;
    }
    if (button == "Button4") {
        return Command::Copy;
    }
    return Command::None;
}

std::string recentFileCaption(std::size_t index, std::string_view shownPath) {
    // Appended piece by piece: GCC 12's optimiser warns of an overlap (-Wrestrict) in
    // "&" + std::string, which it cannot have.
    std::string caption = "&";
    caption += std::to_string(index + 1);
    caption += ' ';
    caption += shownPath;
    return caption;
}

} // namespace workbench::design
