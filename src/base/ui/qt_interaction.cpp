#include "base/ui/qt_interaction.h"

#include "base/font_names.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QEvent>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>
#include <QWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <clocale>
#include <locale.h>

namespace zedora {

void useGermanLocale()
{
    // Only a locale the C library has: naming a missing one would leave the
    // process in plain ASCII, and window titles with umlauts would break.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(nullptr))) {
            freelocale(loc);
            qputenv("LC_ALL", name);
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool installQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

// Size, type and date get what their texts need; the name column takes the
// rest of the view, and never less than a long file name. Done whenever the
// view changes its size, so also when the dialog first shows.
class FileColumnFitter : public QObject {
public:
    explicit FileColumnFitter(QTreeView* tree) : QObject(tree), tree_(tree) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == tree_->viewport())
            fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView* header = tree_->header();
        header->setStretchLastSection(false);
        const QFontMetrics fm(tree_->font());
        const int pad = fm.horizontalAdvance(QStringLiteral("MM"));
        const QString samples[] = {QString(), QStringLiteral("999,9 KiB"), QStringLiteral("pdf-Datei"),
                                   QStringLiteral("31.12.26 23:59")};
        int others = 0;
        for (int i = 1; i < 4 && i < header->count(); ++i) {
            header->resizeSection(i, std::max(header->sectionSizeHint(i), fm.horizontalAdvance(samples[i]) + pad));
            others += header->sectionSize(i);
        }
        const int minimum = fm.horizontalAdvance(QStringLiteral("Zeugnisse-10b-2013-2014.pdf")) + 3 * pad;
        header->resizeSection(0, std::max(minimum, tree_->viewport()->width() - others - 1));
    }

    QTreeView* tree_;
};

bool stayOnTopWindowShown(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

class DialogsOnTop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            || !stayOnTopWindowShown(dialog))
            return false;
        if (QWindow* window = dialog->windowHandle())
            window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        return false;
    }
};

} // namespace

void keepDialogsAboveStayOnTopWindows(QCoreApplication& app)
{
    app.installEventFilter(new DialogsOnTop(&app));
}

void sizeFileDialog(QFileDialog& dlg)
{
    // Qt's own dialog: German through the translations, and sizeable here.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setViewMode(QFileDialog::Detail);
    QSize size(900, 560);
    const QScreen* screen = dlg.parentWidget() ? dlg.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize avail = screen->availableGeometry().size() * 0.9;
        size = size.boundedTo(avail).expandedTo(QSize(480, 320));
    }
    dlg.resize(size);
    if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
        tree->viewport()->installEventFilter(new FileColumnFitter(tree));
    if (auto* list = dlg.findChild<QListView*>(QStringLiteral("listView")))
        list->setWordWrap(false);
}

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString named =
            QStringLiteral("(") + parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed() + u')';
        // "Seriendruckdateien (*.doc)|*.doc" names its pattern already.
        out << (description.endsWith(named) ? description : description + u' ' + named);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// A window kept above the others would hide a box opened beneath it, and
// the program would look frozen: while one is shown, boxes stay on top too.
void keepAboveStayOnTopWindows(QWidget& dialog)
{
    if (stayOnTopWindowShown(&dialog))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
             const QString& button = QStringLiteral("OK"))
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.addButton(button, QMessageBox::AcceptRole);
    keepAboveStayOnTopWindows(box);
    box.exec();
}

std::optional<QString> runFileDialog(QFileDialog& dlg)
{
    sizeFileDialog(dlg);
    keepAboveStayOnTopWindows(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString f = dlg.selectedFiles().value(0);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

QString startPath(const QString& dir, const QString& preset)
{
    // A folder without a trailing separator would be offered as the file name.
    if (preset.isEmpty())
        return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
    return dir.isEmpty() ? preset : QDir(dir).filePath(preset);
}

} // namespace

QWidget* QtInteraction::owner() const
{
    // The window that asks: a modal dialog, else the active window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return parent_;
}

void QtInteraction::info(const QString& text)
{
    showBox(owner(), QMessageBox::Information, QStringLiteral("Informationen"), text);
}

void QtInteraction::warning(const QString& text)
{
    showBox(owner(), QMessageBox::Warning, QStringLiteral("Warnung"), text + QLatin1Char('\n'));
}

void QtInteraction::error(const QString& text)
{
    showBox(owner(), QMessageBox::Critical, QStringLiteral("Fehler"), text + QLatin1Char('\n'));
}

void QtInteraction::refusal(const QString& text)
{
    showBox(owner(), QMessageBox::Critical, QStringLiteral("Fehler"), text + QLatin1Char('\n'),
            QStringLiteral("Abbrechen"));
}

Answer QtInteraction::ask(const QString& text, Buttons buttons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton,
                    owner());
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons == Buttons::OkCancel) {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    } else {
        yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    }
    if (buttons != Buttons::YesNo)
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(yes ? yes : ok);
    box.setEscapeButton(cancel ? static_cast<QAbstractButton*>(cancel) : no);
    keepAboveStayOnTopWindows(box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return Answer::Yes;
    if (clicked && clicked == no)
        return Answer::No;
    if (clicked && clicked == ok)
        return Answer::Ok;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtInteraction::input(const QString& title, const QString& prompt,
                                            const QString& preset)
{
    QInputDialog dlg(owner());
    keepAboveStayOnTopWindows(dlg);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(preset);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> QtInteraction::password(const QString& title, const QString& prompt)
{
    QInputDialog dlg(owner());
    keepAboveStayOnTopWindows(dlg);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(QLineEdit::Password);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> QtInteraction::openFile(const QString& title, const QString& filter,
                                               const QString& dir, const QString& preset)
{
    QFileDialog dlg(owner(), title, startPath(dir, preset), qtFileFilter(filter));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (!preset.isEmpty())
        dlg.selectFile(startPath(dir, preset));
    return runFileDialog(dlg);
}

std::optional<QString> QtInteraction::saveFile(const QString& title, const QString& filter,
                                               const QString& dir, const QString& preset)
{
    QFileDialog dlg(owner(), title, startPath(dir, preset), qtFileFilter(filter));
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks about an existing file in its own words; twice is once too often.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!preset.isEmpty())
        dlg.selectFile(startPath(dir, preset));
    return runFileDialog(dlg);
}

std::optional<QString> QtInteraction::chooseFolder(const QString& title, const QString& dir)
{
    QFileDialog dlg(owner(), title, dir);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dlg);
}

std::optional<QColor> QtInteraction::chooseColour(const QColor& preset)
{
    QColorDialog dlg(preset, owner());
    dlg.setWindowTitle(QStringLiteral("Farbe"));
    keepAboveStayOnTopWindows(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dlg.selectedColor();
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtInteraction::chooseFont(const QFont& preset)
{
    // The layout's names ("ARIAL") are shown as the installed family they
    // stand for, and the chosen family comes back in the layout's own words.
    QFont shown = preset;
    shown.setFamily(installedFontFamily(preset.family()));
    QFontDialog dlg(shown, owner());
    dlg.setWindowTitle(QStringLiteral("Schriftart"));
    keepAboveStayOnTopWindows(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dlg.selectedFont();
    chosen.setFamily(storedFontFamily(chosen.family(), preset.family()));
    return chosen;
}

void QtInteraction::beep()
{
    QApplication::beep();
}

void QtInteraction::busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace zedora
