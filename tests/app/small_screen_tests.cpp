// The main window on a small, scaled screen (1366×768 at 150 %: 910×512
// logical pixels): it fits, and what a teacher must reach stays inside.
#include "app/shipped_program.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace zedora;

namespace {

class SmallScreen : public zedora::test::ShownProgramTest {};

TEST_F(SmallScreen, TheMainWindowFitsAndKeepsItsControlsInside)
{
    // The free area of 1366×768 at 150 % less a title bar.
    const QSize room(910, 480);
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());

    window->resize(room);
    auto* pages = window->findChild<QTabWidget*>("allreg");
    ASSERT_TRUE(pages);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_LE(window->width(), room.width()) << "page " << page;
        EXPECT_LE(window->height(), room.height()) << "page " << page;
        for (const char* name : {"SpeedButton1", "spDatei", "spLayout", "Label5", "hilfe"}) {
            auto* w = window->findChild<QWidget*>(name);
            ASSERT_TRUE(w) << name;
            const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(at)) << name << " on page " << page;
        }
    }
}

} // namespace
