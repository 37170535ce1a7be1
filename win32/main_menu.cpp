#include "main_menu.h"

#include "control_ids.h"
#include "settings.h"
#include "text.h"

#include <string>
#include <vector>

namespace main_menu {

namespace {

namespace wd = workbench::design;

// The virtual key of a design key, and whether Shift makes it.
std::pair<WORD, bool> virtualKey(wd::Key key) {
    switch (key) {
    case wd::Key::O:
        return {'O', false};
    case wd::Key::S:
        return {'S', false};
    case wd::Key::C:
        return {'C', false};
    case wd::Key::F1:
        return {VK_F1, false};
    case wd::Key::F5:
        return {VK_F5, false};
    case wd::Key::F6:
        return {VK_F6, false};
    case wd::Key::Return:
    case wd::Key::Enter:
        return {VK_RETURN, false};
    case wd::Key::Plus:
        return {VK_OEM_PLUS, true};
    case wd::Key::Equal:
        return {VK_OEM_PLUS, false};
    case wd::Key::Minus:
        return {VK_OEM_MINUS, false};
    case wd::Key::Zero:
        return {'0', false};
    case wd::Key::KeypadPlus:
        return {VK_ADD, false};
    case wd::Key::KeypadMinus:
        return {VK_SUBTRACT, false};
    case wd::Key::KeypadZero:
        return {VK_NUMPAD0, false};
    }
    return {0, false};
}

void addKeys(std::vector<ACCEL>& table, std::span<const wd::Shortcut> shortcuts, int id) {
    for (const wd::Shortcut& shortcut : shortcuts) {
        if (shortcut.key == wd::Key::Enter) {
            continue; // Windows tells the keypad's Enter from Return by no key of its own
        }
        const auto [key, shift] = virtualKey(shortcut.key);
        BYTE flags = FVIRTKEY;
        flags |= shortcut.ctrl ? FCONTROL : 0;
        flags |= shortcut.shift || shift ? FSHIFT : 0;
        table.push_back({flags, key, static_cast<WORD>(id)});
    }
}

} // namespace

HMENU build(HMENU& recent) {
    HMENU bar = CreateMenu();
    for (const wd::Menu& menu : wd::menus) {
        HMENU popup = CreatePopupMenu();
        for (const wd::MenuItem& item : menu.items) {
            std::wstring caption = text::wide(item.caption);
            if (!item.shortcuts.empty()) {
                caption += L"\t" + text::wide(wd::nameOf(item.shortcuts.front()));
            }
            switch (item.kind) {
            case wd::ItemKind::Separator:
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
                break;
            case wd::ItemKind::RecentFiles:
                recent = CreatePopupMenu();
                AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), caption.c_str());
                break;
            case wd::ItemKind::Command:
            case wd::ItemKind::Check:
                AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(control_id::idOf(item.name)),
                            caption.c_str());
                break;
            }
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    text::wide(menu.caption).c_str());
    }
    return bar;
}

HACCEL buildKeys() {
    std::vector<ACCEL> table;
    for (const wd::ButtonKeys& keys : wd::buttonKeys) {
        addKeys(table, keys.shortcuts, control_id::idOf(keys.name));
    }
    for (const wd::Menu& menu : wd::menus) {
        for (const wd::MenuItem& item : menu.items) {
            addKeys(table, item.shortcuts, control_id::idOf(item.name));
        }
    }
    return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

wd::Command commandOf(int id) {
    for (const wd::ButtonKeys& keys : wd::buttonKeys) {
        if (control_id::idOf(keys.name) == id || control_id::idOf(keys.button) == id) {
            return keys.command;
        }
    }
    for (const wd::Control& control : wd::controls) {
        if (control.kind == wd::Kind::Button && control_id::idOf(control.name) == id) {
            return wd::commandOf(control.name);
        }
    }
    for (const wd::Menu& menu : wd::menus) {
        for (const wd::MenuItem& item : menu.items) {
            if (item.kind != wd::ItemKind::Separator && control_id::idOf(item.name) == id) {
                return item.command;
            }
        }
    }
    return wd::Command::None;
}

void fillRecentFiles(HMENU recent, const std::vector<std::string>& shownPaths) {
    while (GetMenuItemCount(recent) > 0) {
        DeleteMenu(recent, 0, MF_BYPOSITION);
    }
    for (std::size_t i = 0; i < shownPaths.size() && i < workbench::settings::recentFileCount;
         ++i) {
        const std::wstring caption = text::wide(wd::recentFileCaption(i, shownPaths[i]));
        AppendMenuW(recent, MF_STRING,
                    static_cast<UINT_PTR>(control_id::RecentFile1 + static_cast<int>(i)),
                    caption.c_str());
    }
    if (shownPaths.empty()) {
        AppendMenuW(recent, MF_STRING | MF_GRAYED, 0, text::wide(wd::noRecentFiles).c_str());
    }
}

int recentFileOf(int id) {
    const int place = id - control_id::RecentFile1;
    return place >= 0 && place < static_cast<int>(workbench::settings::recentFileCount) ? place
                                                                                        : -1;
}

} // namespace main_menu
