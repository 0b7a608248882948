#include "base/font_names.h"

#include <QRegularExpression>

namespace zedora {
namespace {

struct Alias {
    const char* windows;
    const char* installed;
};
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

QString withoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    return QString(family).remove(foundry).trimmed();
}

} // namespace

QString installedFontFamily(const QString& layoutName)
{
    const QString name = layoutName.trimmed();
    for (const Alias& a : kAliases)
        if (name.compare(QLatin1String(a.windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(a.installed);
    return name;
}

QString storedFontFamily(const QString& chosenFamily, const QString& layoutName)
{
    const QString chosen = withoutFoundry(chosenFamily);
    if (chosen.compare(installedFontFamily(layoutName), Qt::CaseInsensitive) == 0 && !layoutName.trimmed().isEmpty())
        return layoutName.trimmed();
    for (const Alias& a : kAliases)
        if (chosen.compare(QLatin1String(a.installed), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(a.windows);
    return chosen;
}

} // namespace zedora
