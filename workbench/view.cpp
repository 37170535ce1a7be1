#include "view.h"

namespace workbench {

std::string captionOf(const Choice& choice) {
    if (!choice.caption.empty()) {
        return choice.caption;
    }
    switch (choice.button) {
    case Button::Ok:
        return "OK";
    case Button::Yes:
        return "&Yes";
    case Button::No:
        return "&No";
    case Button::Cancel:
        return "Cancel";
    case Button::ProcessFirst:
        return "&Process first";
    case Button::GoOn:
        return "&Go on";
    }
    return "?";
}

} // namespace workbench
