/*
 * Answers three questions about office records: whether the stored one is of type A, which listed
 * one has a given id, and whether a record connects to the server.
 */
#include "server/StoredRecords.h"

#include "foundation/FoundationKeys.h"
#include "server/ServerKeys.h"

bool server::storedOfficeIsTypeA()
{
    const auto office = storedDictionary(foundation::kOffice);
    return office && textValue(*office, officeKey(TKRConfigurationData::OfficeKey::type)) == kOfficeTypeA;
}

std::optional<QVariantMap> server::listedOffice(const TKRConfigurationData& store, const QString& id)
{
    if (id.isNull())
        return std::nullopt;
    const auto offices = store.officeInfoList();
    if (!offices)
        return std::nullopt;
    const QString idKey = officeKey(TKRConfigurationData::OfficeKey::id);
    for (const QVariant& entry : *offices) {
        const QVariantMap office = entry.toMap();
        const QString listedId = textValue(office, idKey);
        // A null QString compares equal to an empty one, so without the null check an entry
        // lacking an id would match an empty id.
        if (!listedId.isNull() && listedId.compare(id, Qt::CaseInsensitive) == 0)
            return office;
    }
    return std::nullopt;
}

bool server::officeConnectsServer(const QVariantMap& office)
{
    return textValue(office, officeKey(TKRConfigurationData::OfficeKey::connectServer))
               .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0;
}
