/*
 * Turns the numeric codes of a selected photo into what the organizer shows: degrees for the
 * rotation and localized keywords for label and rating. Codes outside the known ones give 0.0 or
 * an empty text, and setKeywords leaves empty texts out.
 */
#include "settings/TKRPirolexCollaboItem.h"

#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"
#include "settings/SettingsKeys.h"

#include <QVariant>

double TKRPirolexCollaboItem::angle() const
{
    switch (m_angle) {
    case 2: return 90.0;
    case 3: return 180.0;
    case 4: return 270.0;
    default: return 0.0;
    }
}

void TKRPirolexCollaboItem::setKeywords()
{
    if (const QString label = getLabelString(m_label); !label.isEmpty())
        m_keywords.append(label);
    if (const QString rate = getRateString(m_rate); !rate.isEmpty())
        m_keywords.append(rate);
}

QString TKRPirolexCollaboItem::getLabelString(qint64 label)
{
    // Does not reach localized() as null, because the default branch returns first.
    const char* colour = nullptr;
    switch (label) {
    case LabelRed: colour = "STR_PIROLEX_LABEL_RED"; break;
    case LabelYellow: colour = "STR_PIROLEX_LABEL_YELLOW"; break;
    case LabelGreen: colour = "STR_PIROLEX_LABEL_GREEN"; break;
    case LabelBlue: colour = "STR_PIROLEX_LABEL_BLUE"; break;
    default: return {};
    }
    return platform::localized("STR_PIROLEX_LABEL_KEYWORD") + platform::localized(colour);
}

QString TKRPirolexCollaboItem::getRateString(qint64 rate)
{
    // Also makes the cast to int below lossless, as just 1 to 5 get past it.
    if (rate < 1 || rate > 5)
        return {};
    return platform::localized("STR_PIROLEX_RATE_KEYWORD") + TKRUtils::getRateString(int(rate));
}

QList<TKRPirolexCollaboItem> TKRPirolexCollaboItem::itemsOf(const QVariantMap& pirolexInfoDict)
{
    QList<TKRPirolexCollaboItem> items;
    // The type must match exactly; entries of another type are skipped without a message, so the
    // result can be shorter than the array.
    for (const QVariant& entry : pirolexInfoDict.value(settings::kPirolexFileArray).toList())
        if (entry.metaType() == QMetaType::fromType<TKRPirolexCollaboItem>())
            items.append(entry.value<TKRPirolexCollaboItem>());
    return items;
}
