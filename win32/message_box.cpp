#include "message_box.h"

#include "text.h"

#include <commctrl.h>
#include <string>
#include <vector>

namespace message_box {

namespace {

UINT iconFlag(workbench::Icon icon) {
    switch (icon) {
    case workbench::Icon::None:
        return 0;
    case workbench::Icon::Information:
        return MB_ICONINFORMATION;
    case workbench::Icon::Warning:
        return MB_ICONWARNING;
    case workbench::Icon::Critical:
        return MB_ICONERROR;
    case workbench::Icon::Question:
        return MB_ICONQUESTION;
    }
    return 0;
}

PCWSTR taskIcon(workbench::Icon icon) {
    switch (icon) {
    case workbench::Icon::Information:
    case workbench::Icon::Question:
        return TD_INFORMATION_ICON;
    case workbench::Icon::Warning:
        return TD_WARNING_ICON;
    case workbench::Icon::Critical:
        return TD_ERROR_ICON;
    case workbench::Icon::None:
        return nullptr;
    }
    return nullptr;
}

} // namespace

void tell(HWND owner, const workbench::Message& message) {
    MessageBoxW(owner, text::wide(message.text).c_str(), text::wide(message.title).c_str(),
                MB_OK | iconFlag(message.icon));
}

workbench::Button ask(HWND owner, const workbench::Message& message) {
    if (message.choices.empty()) {
        tell(owner, message);
        return workbench::Button::Ok;
    }
    // A task dialog, for the buttons' own captions ("Process first", "Go on").
    std::vector<std::wstring> captions;
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (const workbench::Choice& choice : message.choices) {
        captions.push_back(text::wide(workbench::captionOf(choice)));
    }
    int defaultId = 0;
    for (std::size_t i = 0; i < message.choices.size(); ++i) {
        const int id = 100 + static_cast<int>(i);
        buttons.push_back({id, captions[i].c_str()});
        if (message.choices[i].button == message.defaultButton) {
            defaultId = id;
        }
    }
    const std::wstring title = text::wide(message.title);
    const std::wstring body = text::wide(message.text);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = taskIcon(message.icon);
    config.pszContent = body.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = defaultId;
    int pressed = 0;
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
        return message.escapeButton;
    }
    if (pressed >= 100 && pressed < 100 + static_cast<int>(message.choices.size())) {
        return message.choices[static_cast<std::size_t>(pressed - 100)].button;
    }
    return message.escapeButton;
}

} // namespace message_box
