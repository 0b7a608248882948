// Qt's standard dialogs in German, and file dialogs wide enough for their
// columns.
#include "base/font_names.h"
#include "base/ui/qt_interaction.h"

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace zedora;

TEST(QtDialogs, StartUpTranslationMakesStandardTextsGerman)
{
    ASSERT_TRUE(installQtTranslations(*qApp)) << "qt6-translations-l10n fehlt";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Speichern"));

    QFileDialog dlg;
    sizeFileDialog(dlg);
    auto* lookIn = dlg.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Suchen in:"));
    // The print dialog's texts come from the same translation.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Drucken"));
    EXPECT_EQ(QCoreApplication::translate("QPrintWidget", "Printer"), QStringLiteral("Drucker"));

    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().value(0)->text(), QStringLiteral("Cancel"));
}

TEST(QtDialogs, FileDialogShowsEveryColumnAndLongNamesWhole)
{
    QTemporaryDir dir;
    const QString longName = QStringLiteral("Zeugnisse-10b-2013-2014.pdf");
    QFile(dir.filePath(longName)).open(QIODevice::WriteOnly);
    QFileDialog dlg(nullptr, QStringLiteral("Datei öffnen"), dir.path());
    sizeFileDialog(dlg);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(50);
    EXPECT_GE(dlg.width(), 480);

    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    // The name column holds the long name with its icon.
    EXPECT_GT(header->sectionSize(0), fm.horizontalAdvance(longName) + 24);
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        // Every caption fits its column.
        const QString caption = tree->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(i), fm.horizontalAdvance(caption)) << caption.toStdString();
        total += header->sectionSize(i);
    }
    // And all of them fit the view: nothing is cut off at the right.
    EXPECT_LE(total, tree->viewport()->width());
    dlg.close();
}

TEST(QtDialogs, FiltersWrittenWithABarBecomeQtFiltersThatIgnoreLetterCase)
{
    EXPECT_EQ(qtFileFilter(QStringLiteral("Archivdateien (z.B. A08-09-1.dbf)|A\?\?-\?\?-?.dbf")),
              QStringLiteral("Archivdateien (z.B. A08-09-1.dbf) (A\?\?-\?\?-?.dbf)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Seriendruckdateien (*.doc)|*.doc")),
              QStringLiteral("Seriendruckdateien (*.doc)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Bilder|*.jpg;*.wmf|Alle|*.*")),
              QStringLiteral("Bilder (*.jpg *.wmf);;Alle (*.*)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Schülerdateien (*.dbf *.DBF)")), QStringLiteral("Schülerdateien (*.dbf *.DBF)"));

    // The dialog then offers the archive files, written in upper case as they are.
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("A23-24-1.DBF"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("demo.dbf"))).open(QIODevice::WriteOnly);
    QFileDialog dlg(nullptr, QStringLiteral("Neue Archivdatei"), dir.path(),
                    qtFileFilter(QStringLiteral("Archivdateien (z.B. A08-09-1.dbf)|A\?\?-\?\?-?.dbf")));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    QStringList shown;
    for (int i = 0; i < 40 && tree->model()->rowCount(tree->rootIndex()) == 0; ++i)
        QTest::qWait(50); // the folder is read in the background
    for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r)
        shown << tree->model()->index(r, 0, tree->rootIndex()).data().toString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("A23-24-1.DBF")});
    dlg.close();
}

// While a window stays on top, every box belongs to the window that asks and
// stays on top as well; the save dialog leaves the overwrite question to the
// caller.
TEST(QtDialogs, BoxesStandAboveAStayOnTopWindowAndSaveDialogsDoNotAskTwice)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(200, 150);
    onTop.show();
    onTop.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop));
    QtInteraction ui(&main);

    struct Seen {
        QWidget* parent = nullptr;
        bool onTop = false;
        bool confirmsOverwrite = true;
        QString presetName;
    } seen;
    const auto inspectAndClose = [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen.parent = dialog->parentWidget();
        seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (auto* file = qobject_cast<QFileDialog*>(dialog)) {
            seen.confirmsOverwrite = !file->testOption(QFileDialog::DontConfirmOverwrite);
            if (auto* name = file->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                seen.presetName = name->text();
        }
        static_cast<QDialog*>(dialog)->reject();
    };
    QTimer::singleShot(0, inspectAndClose);
    ui.ask(QStringLiteral("Soll der Baustein gelöscht werden?"), Buttons::YesNo);
    EXPECT_EQ(seen.parent, &onTop);
    EXPECT_TRUE(seen.onTop);

    seen = {};
    onTop.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop));
    QTimer::singleShot(0, inspectAndClose);
    ui.saveFile(QStringLiteral("Speichern unter"), QStringLiteral("Layoutdateien|*.lay"), QDir::tempPath(), QString());
    EXPECT_EQ(seen.parent, &onTop);
    EXPECT_TRUE(seen.onTop);
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_EQ(seen.presetName, QString()) << "the folder is not offered as the file's name";
}

TEST(FontNames, TheLayoutsNamesMapToTheInstalledFamiliesAndBack)
{
    EXPECT_EQ(installedFontFamily(QStringLiteral("ARIAL")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(installedFontFamily(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(installedFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // Chosen as shown: the layout keeps its own spelling.
    EXPECT_EQ(storedFontFamily(QStringLiteral("Liberation Sans"), QStringLiteral("ARIAL")), QStringLiteral("ARIAL"));
    // Another Liberation family goes back under its Windows name.
    EXPECT_EQ(storedFontFamily(QStringLiteral("Liberation Serif"), QStringLiteral("ARIAL")),
              QStringLiteral("Times New Roman"));
    // A foundry tag other computers cannot match is dropped.
    EXPECT_EQ(storedFontFamily(QStringLiteral("P052 [UKWN]"), QStringLiteral("ARIAL")), QStringLiteral("P052"));
}
