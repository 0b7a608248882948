#include "base/ui/screen_fit.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace zedora {

void keepInsideScreen(QWidget& window)
{
    if (window.layout())
        window.layout()->activate();
    const QScreen* s = window.screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    QRect frame = window.frameGeometry();
    const int extraW = frame.width() - window.width(), extraH = frame.height() - window.height();
    const QSize size(std::min(window.width(), room.width() - extraW), std::min(window.height(), room.height() - extraH));
    if (size != window.size())
        window.resize(size.expandedTo(window.minimumSizeHint()));
    frame = window.frameGeometry();
    QPoint at = frame.topLeft();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - frame.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window.move(at);
}

namespace {

class FullSizeScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        // QScrollArea caps its hint at a few dozen lines; the window should
        // open at its content's size wherever the screen allows.
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
};

} // namespace

QScrollArea* scrollingWhenSmall(QWidget* content, QWidget* parent)
{
    auto* area = new FullSizeScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace zedora
