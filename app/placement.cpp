#include "placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace placement {

void besideOwner(QWidget& window, const QWidget& owner, int narrowest) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect main = owner.frameGeometry();
    // The frame's own room around the client area, as the owner's frame has it.
    const int frameWidth = main.width() - owner.width();
    const int frameHeight = main.height() - owner.height();
    const int roomRight = work.right() - main.right();
    const int roomLeft = main.left() - work.left();
    const bool right = roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    int width = window.width() + frameWidth;
    if (room >= narrowest) {
        width = std::min(width, room);
    }
    width = std::min(width, work.width());
    const int height = std::min(window.height() + frameHeight, work.height());
    window.resize(std::max(1, width - frameWidth), std::max(1, height - frameHeight));
    const int left = std::clamp(right ? main.right() + 1 : main.left() - width, work.left(),
                                work.right() + 1 - width);
    const int top = std::clamp(main.top(), work.top(), work.bottom() + 1 - height);
    window.move(left, top);
}

} // namespace placement
