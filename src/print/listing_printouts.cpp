#include "print/listing_printouts.h"

#include "core/settings.h"
#include "data/averages.h"
#include "data/column_block.h"
#include "data/placeholders.h"
#include "entry/abbreviation_file.h"
#include "entry/graduation_codes.h"
#include "print/layout_editor_io.h"
#include "print/list_page.h"
#include "print/print_job.h"

#include <QFileInfo>
#include <QHash>

namespace zedora {

namespace {

constexpr int kContentTop = 240;
constexpr int kPageBottom = 2850;

ListingLine cellsAt(QStringList cells, QVector<int> xs, int points = 10, bool bold = false)
{
    ListingLine l;
    l.cells = std::move(cells);
    l.xs = std::move(xs);
    l.points = points;
    l.bold = bold;
    return l;
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(QString(path).replace(u'\\', u'/')).fileName();
}

int advanceOf(const ListingLine& l)
{
    return l.advance > 0 ? l.advance : l.points * 5 + 5;
}

// A line as it prints: the text lines of each cell and the height taken.
struct PlacedLine {
    QVector<QStringList> cells;
    int rows = 1;
    int height = 0;
};

PlacedLine place(ListPage& p, const ListingLine& l)
{
    p.font(l.points, l.bold);
    PlacedLine out;
    for (int c = 0; c < l.cells.size() && c < l.xs.size(); ++c) {
        const int limit = (c + 1 < l.xs.size() ? l.xs[c + 1] - 10 : kListingRight) - l.xs[c];
        const QStringList parts = l.wrap ? p.breakLines(l.cells[c], limit) : QStringList{p.fit(l.cells[c], limit)};
        out.rows = std::max(out.rows, int(parts.size()));
        out.cells << parts;
    }
    out.height = advanceOf(l) * out.rows + (l.ruleAfter ? 20 : 0);
    return out;
}

// Draws the line below y (the text's bottom) and moves y past it.
void drawPlaced(ListPage& p, const ListingLine& l, const PlacedLine& placed, int& y)
{
    p.font(l.points, l.bold);
    const int advance = advanceOf(l);
    y += advance;
    for (int c = 0; c < placed.cells.size(); ++c)
        for (int k = 0; k < placed.cells[c].size(); ++k)
            p.text(l.xs[c], y + k * advance, placed.cells[c][k]);
    y += (placed.rows - 1) * advance;
    if (l.ruleAfter) {
        p.line(100, y + 15, kListingRight, y + 15, 2);
        y += 20;
    }
}

} // namespace

int drawListing(DrawSurface& surface, const PrintMetrics& metrics, const Listing& listing)
{
    ListPage p(surface, metrics);
    const int pageBottom = listing.kind == JobKind::DataSheet ? 1950 : kPageBottom;
    const int n = int(listing.lines.size());
    p.listHeader(listing.owner, listing.schuljahr, listing.halbjahr, listing.title);
    int y = kContentTop + 20;
    int pageTop = y;
    QVector<int> head; // the heading lines of the section being printed
    for (int i = 0; i < n; ++i) {
        const ListingLine& l = listing.lines[i];
        const bool startsHead = l.heading && (i == 0 || !listing.lines[i - 1].heading);
        if (startsHead)
            head.clear();
        if (l.heading)
            head << i;
        const PlacedLine placed = place(p, l);
        // A heading goes to the next page together with the first row under it.
        int need = placed.height;
        if (startsHead || l.newSection) {
            int j = i + 1;
            for (; startsHead && j < n && listing.lines[j].heading; ++j)
                need += place(p, listing.lines[j]).height;
            if (j < n)
                need += place(p, listing.lines[j]).height;
        }
        if (y + need > pageBottom && y > pageTop) {
            p.newPage();
            p.listHeader(listing.owner, listing.schuljahr, listing.halbjahr, listing.title);
            y = kContentTop + 20;
            if (listing.pageNumbers) {
                p.font(10);
                p.text(300, y + 50, QStringLiteral("Seite ") + QString::number(p.page()));
                y += 70;
            }
            if (!l.heading) {
                for (int h : head)
                    drawPlaced(p, listing.lines[h], place(p, listing.lines[h]), y);
            }
            pageTop = y;
        }
        drawPlaced(p, l, placed, y);
    }
    return p.page();
}

ListJob listingJob(const Listing& listing)
{
    ListJob job;
    job.kind = listing.kind;
    job.title = jobTitle(listing.kind, listing.jobSubject, listing.schuljahr);
    job.landscape = listing.kind == JobKind::DataSheet;
    job.draw = [listing](DrawSurface& s, const PrintMetrics& m) { return drawListing(s, m, listing); };
    return job;
}

Listing listingFor(int kind, const Settings& settings)
{
    Listing l;
    l.kind = kind;
    l.owner = (settings.SchulName1 + u' ' + settings.SchulName2).trimmed();
    l.schuljahr = settings.Schuljahr;
    l.halbjahr = settings.Halbjahr;
    return l;
}

Listing settingsListing(const Settings& s)
{
    Listing l = listingFor(JobKind::Settings, s);
    l.title = QStringLiteral("Voreinstellungen");
    ListingLine title = cellsAt({QStringLiteral("Voreinstellungen  - Allgemeines I und II -")}, {300}, 12, true);
    title.advance = 100;
    l.lines << title;
    const std::pair<const char*, QString> pairs[] = {
        {"Schulname 1:", s.SchulName1},
        {"Schulname 2:", s.SchulName2},
        {"Schulname 3:", s.SchulName3},
        {"Halbjahr:", s.Halbjahr},
        {"Schuljahr:", s.Schuljahr},
        {"Nächstes Schuljahr:", s.NaechSchuljahr},
        {"Ausgabeort:", s.AusgabeOrt},
        {"Ausgabedatum:", s.AusgabeDatum},
        {"Entlassdatum:", s.AusgabeDatum2},
        {"Entwertungszeichen für Textblock:", s.Entwertung},
        {"Format für Geburtsdatum (Beispiel):", formatDate(QStringLiteral("24.12.2005"), s.GebFormat)},
    };
    for (const auto& [label, value] : pairs) {
        ListingLine line = cellsAt({QString::fromUtf8(label), value}, {300, 1000});
        line.advance = 100;
        l.lines << line;
    }
    l.lines.last().ruleAfter = true;
    const std::pair<const char*, int> numbers[] = {
        {"Notenfeldmuster Typ", s.Musterart},
        {"Linke Randbreite beim Tabellendruck", s.TabLinks},
        {"Obere Randbreite beim Tabellendruck", s.TabOben},
        {"Untere Randbreite beim Tabellendruck", s.TabUnten},
    };
    for (const auto& [label, value] : numbers) {
        ListingLine line = cellsAt({QString::fromUtf8(label), QString::number(value)}, {300, 1000});
        line.advance = 100;
        l.lines << line;
    }
    return l;
}

namespace {

// Widths of the layout-contents columns in 6 points: each takes its title
// and the usual values; the grid's one free text column (Inhalt,
// Kommentar, Bilddatei) gets what is left of the line and wraps.
int contentsColumnWidth(const QString& caption)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("Nr."), 55},          {QStringLiteral("GR"), 50},
        {QStringLiteral("Aktiv"), 70},        {QStringLiteral("x"), 72},
        {QStringLiteral("y"), 72},            {QStringLiteral("x1"), 72},
        {QStringLiteral("y1"), 72},           {QStringLiteral("x2"), 72},
        {QStringLiteral("y2"), 72},           {QStringLiteral("xe"), 45},
        {QStringLiteral("LaengeMitFuell"), 180}, {QStringLiteral("Laenge"), 95},
        {QStringLiteral("Hoehe"), 85},        {QStringLiteral("Dicke"), 75},
        {QStringLiteral("Ausrichtung"), 150}, {QStringLiteral("Fett"), 60},
        {QStringLiteral("Kursiv"), 85},       {QStringLiteral("Schriftart"), 120},
        {QStringLiteral("Grad"), 70},         {QStringLiteral("Winkel"), 90},
        {QStringLiteral("Kopf"), 70},         {QStringLiteral("Breite"), 80},
        {QStringLiteral("Farbe"), 120},       {QStringLiteral("Filter"), 80},
        {QStringLiteral("Vorschub"), 120},    {QStringLiteral("Maxbreite"), 120},
        {QStringLiteral("Maxzeilen"), 125},   {QStringLiteral("EinzugZeile1"), 155},
    };
    return widths.value(caption, 0); // 0: the free text column
}

QVector<int> contentsColumnPositions(const QStringList& captions)
{
    constexpr int left = 100;
    int fixed = 0;
    for (const QString& c : captions)
        fixed += contentsColumnWidth(c);
    const int free = std::max(150, kListingRight - left - fixed);
    QVector<int> xs;
    int x = left;
    for (const QString& c : captions) {
        xs << x;
        const int w = contentsColumnWidth(c);
        x += w > 0 ? w : free;
    }
    return xs;
}

} // namespace

Listing layoutContentsListing(const Settings& settings, const QString& layoutFile, const QStringList& layoutLines)
{
    Listing l = listingFor(JobKind::LayoutContents, settings);
    l.title = QStringLiteral("  Layoutdatei ") + fileNameOf(layoutFile);
    l.jobSubject = fileNameOf(layoutFile);
    l.pageNumbers = true;
    const LayoutEditorData data = readLayoutForEditing(layoutLines, layoutFile, QString());
    for (int k = 0; k < kElementKinds; ++k) {
        const LayoutGrid& grid = data.grids[k];
        ListingLine section = cellsAt({QStringLiteral("Sektion [") + sectionName(grid.kind) + u']'}, {100}, 10, true);
        section.advance = 90;
        section.heading = true;
        l.lines << section;
        const QVector<int> xs = contentsColumnPositions(grid.captions);
        ListingLine titles = cellsAt(grid.captions, xs, 6, true);
        titles.heading = true;
        l.lines << titles;
        const int xColumn = 3;
        for (const QStringList& row : grid.rows) {
            if (row.value(xColumn).trimmed().isEmpty())
                continue;
            ListingLine line = cellsAt(row, xs, 6);
            line.wrap = true;
            l.lines << line;
        }
    }
    return l;
}

Listing columnLayoutListing(const Settings& settings, const QString& layoutFile, const QStringList& layoutLines)
{
    Listing l = listingFor(JobKind::ColumnLayout, settings);
    l.title = QStringLiteral("Eingabelayout der Layoutdatei ") + fileNameOf(layoutFile);
    l.jobSubject = fileNameOf(layoutFile);
    const QVector<int> xs{300, 700, 1400, 1650};
    ListingLine titles = cellsAt({QStringLiteral("Feld"), QStringLiteral("Überschrift"), QStringLiteral("Breite"),
                                  QStringLiteral("Befreiung")},
                                 xs, 10, true);
    titles.heading = true;
    l.lines << titles;
    for (const QString& row : blockColumnLines(layoutLines)) {
        const ColumnLine c = parseColumnLine(row);
        ListingLine line = cellsAt({c.name18, c.caption.trimmed(), c.width, c.exempt ? QStringLiteral("ja") : QString()}, xs);
        line.wrap = true;
        l.lines << line;
    }
    return l;
}

Listing abbreviationsListing(const Settings& settings, const QString& abbreviationFile,
                             const QVector<Abbreviation>& grades, const QVector<GraduationCode>& graduation)
{
    Listing l = listingFor(JobKind::Abbreviations, settings);
    l.title = QStringLiteral("Notenkürzel mit Bedeutungen  (") + fileNameOf(abbreviationFile) + u')';
    l.jobSubject = fileNameOf(abbreviationFile);
    l.lines << cellsAt({QStringLiteral("Kürzel"), QStringLiteral("Bedeutung 1"), QStringLiteral("Bedeutung 2")},
                       {300, 550, 1200}, 10, true);
    for (const Abbreviation& a : grades)
        if (!a.code.trimmed().isEmpty() || !a.meaning1.trimmed().isEmpty())
            l.lines << cellsAt({a.code, a.meaning1, a.meaning2}, {300, 550, 1200}, 9);
    ListingLine head = cellsAt({QStringLiteral("Abschlusskürzel mit Bedeutungen")}, {300}, 10, true);
    head.advance = 110;
    head.newSection = true;
    l.lines << head;
    for (const GraduationCode& g : graduation)
        if (!g.code.isEmpty())
            l.lines << cellsAt({g.code, g.longName}, {300, 550}, 9);
    return l;
}

Listing textBlockListing(const Settings& settings, const QString& textBlockFile,
                         const QVector<std::pair<QString, QString>>& blocks)
{
    Listing l = listingFor(JobKind::TextBlockFile, settings);
    l.title = QStringLiteral("Textbausteindatei ") + fileNameOf(textBlockFile);
    l.jobSubject = fileNameOf(textBlockFile);
    ListingLine titles = cellsAt({QStringLiteral("ID"), QStringLiteral("Inhalt")}, {300, 550}, 10, true);
    titles.heading = true;
    l.lines << titles;
    for (const auto& [id, text] : blocks) {
        // Long blocks go on in as many lines as they need.
        ListingLine line = cellsAt({id, QString(text).replace(u'\n', u' ').replace(u'\r', QString()).simplified()},
                                   {300, 550}, 9);
        line.wrap = true;
        l.lines << line;
    }
    return l;
}

Listing averageListing(const Settings& settings, const AverageDefinitions& averages)
{
    Listing l = listingFor(JobKind::AverageDefinitions, settings);
    l.title = QStringLiteral("Festlegung der Durchschnittsnoten");
    for (int i = 0; i < 3; ++i) {
        const QStringList subjects = averages.lists[size_t(i)].split(u'#', Qt::SkipEmptyParts);
        ListingLine line = cellsAt({QStringLiteral("D%1:").arg(i + 1), subjects.join(QStringLiteral(", "))}, {300, 450});
        line.advance = 90;
        l.lines << line;
    }
    ListingLine head = cellsAt({QStringLiteral("Kurskorrektur:")}, {300}, 10, true);
    head.advance = 120;
    l.lines << head;
    const std::pair<const char*, bool> corrections[] = {
        {"Englisch (KE)", averages.KE}, {"Mathematik (KM)", averages.KM},
        {"Deutsch (KD)", averages.KD}, {"NOTEX (KX)", averages.KX}};
    for (const auto& [label, on] : corrections)
        l.lines << cellsAt({QString::fromUtf8(label), on ? QStringLiteral("ja") : QStringLiteral("nein")}, {300, 800});
    return l;
}

Listing dataSheetListing(const Settings& settings, const QString& student,
                         const QVector<std::array<QString, 3>>& fields)
{
    Listing l = listingFor(JobKind::DataSheet, settings);
    l.title = QStringLiteral("Datenblatt ") + student;
    l.lines << cellsAt({QStringLiteral("Feld"), QStringLiteral("Bezeichnung"), QStringLiteral("Inhalt")},
                       {300, 550, 1000}, 10, true);
    for (const auto& f : fields)
        l.lines << cellsAt({f[0], f[1], QString(f[2]).replace(u'\n', u' ').replace(u'\r', QString())},
                           {300, 550, 1000}, 9);
    return l;
}

} // namespace zedora
