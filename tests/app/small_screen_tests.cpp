// The main window on a small, scaled screen (1366×768 at 150 %: 910×512
// logical pixels): it fits, and what a teacher must reach stays inside.
#include "app/shipped_program.h"

#include "core/ui/main_menu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTimer>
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

// Every window the menu opens fits the same room; what scrolls may lie
// beyond it, every other button must be inside.
TEST_F(SmallScreen, EveryWindowFromTheMenuFitsAndKeepsItsButtonsInside)
{
    const QSize room(910, 480);
    const char* const items[] = {
        "printCentre", "tablePrint", "documentArchive", "zipExport", "readColumns", "readRecord", "history",
        "Archivdateienbearbeiten1", "backup", "OnlineUpdate1", "Notenstatistiken1", "MEin1", "MEin3",
        "Durchschnittsnotenfestlegen1", "Layoutbearbeiten2", "textBlockWindow", "epochalSubjects",
        "MitDatenimportvonSchlerdatei1", "ZeigeSchlerfoto1", "Spalteninformation1", "StatistikberaktuelleSpalte3", "SpeichUnter", "columnProperties", "MEin4"};
    QStringList checked;
    for (const char* item : items) {
        QAction* action = window->menu().action(QLatin1String(item));
        ASSERT_TRUE(action) << item;
        QSet<QWidget*> seen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen.insert(w);
        QTimer inspect;
        QObject::connect(&inspect, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || seen.contains(w))
                    continue;
                seen.insert(w);
                checked << w->metaObject()->className();
                const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
                EXPECT_LE(needed.width(), room.width()) << item << " " << w->metaObject()->className();
                EXPECT_LE(needed.height(), room.height()) << item << " " << w->metaObject()->className();
                w->resize(w->size().boundedTo(room));
                QApplication::processEvents();
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                    bool scrolls = false;
                    for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
                        scrolls = scrolls || qobject_cast<QAbstractScrollArea*>(p);
                    if (scrolls || !b->isVisibleTo(w))
                        continue;
                    const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
                    EXPECT_TRUE(w->rect().contains(at)) << item << ": " << b->objectName().toStdString() << " \""
                                                        << b->text().toStdString() << "\"";
                }
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        inspect.start(50);
        action->trigger();
        for (int i = 0; i < 5; ++i)
            QTest::qWait(60);
        inspect.stop();
        ui.clear();
    }
    EXPECT_GE(checked.size(), 22) << checked.join(u' ').toStdString();
}

} // namespace
