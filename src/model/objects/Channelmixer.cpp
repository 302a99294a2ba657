/*
 * Keeps twelve channel percentages and a monochrome switch beside a table of their ranges and
 * defaults. The constructor fills the table, setDefaultChannelmixerRGB copies its defaults into
 * the values, and validation uses its rows. Names, defaults and coefficients are matched by index
 * alone, so their orders must agree.
 */
#include "model/objects/Channelmixer.h"

#include "model/objects/ObjectsArchive.h"

const QString Channelmixer::kClassName = QStringLiteral("Channelmixer");
const QString Channelmixer::kMonochromeName = QStringLiteral("channelmixerMonochrome");

namespace {
// Each colour output takes 100 percent of its own input and nothing of the others, which leaves a
// picture unchanged; gray takes 33 percent of each, 99 in all.
constexpr std::array<double, 12> kDefaults{100, 0, 0, 0, 100, 0, 0, 0, 100, 33, 33, 33};
const QString kMin = QStringLiteral("min");
const QString kMax = QStringLiteral("max");
const QString kDefault = QStringLiteral("default");
} // namespace

const std::array<QString, 12>& Channelmixer::coefficientNames()
{
    static const std::array<QString, 12> names{
        QStringLiteral("channelmixerRedR"),   QStringLiteral("channelmixerRedG"),
        QStringLiteral("channelmixerRedB"),   QStringLiteral("channelmixerGreenR"),
        QStringLiteral("channelmixerGreenG"), QStringLiteral("channelmixerGreenB"),
        QStringLiteral("channelmixerBlueR"),  QStringLiteral("channelmixerBlueG"),
        QStringLiteral("channelmixerBlueB"),  QStringLiteral("channelmixerGrayR"),
        QStringLiteral("channelmixerGrayG"),  QStringLiteral("channelmixerGrayB")};
    return names;
}

Channelmixer::Channelmixer()
{
    for (int i = 0; i < 12; ++i)
        setChannelmixer(coefficientNames()[i], kDefaults[i]);
    setChannelmixerBool(kMonochromeName, false);
}

Channelmixer Channelmixer::copy() const
{
    Channelmixer c;
    c.paste(*this);
    return c;
}

void Channelmixer::paste(const Channelmixer& other)
{
    m_coef = other.m_coef;
    m_monochrome = other.m_monochrome;
}

void Channelmixer::setChannelmixer(const QString& name, double def)
{
    // insert replaces a row of the same name, so a second call changes the default instead of
    // adding a row.
    m_valueDic.insert(name, QVariantMap{{kMin, -200.0}, {kMax, 200.0}, {kDefault, def}});
}

void Channelmixer::setChannelmixerBool(const QString& name, bool def)
{
    m_valueDic.insert(name, QVariantMap{{kMin, false}, {kMax, true}, {kDefault, def}});
}

void Channelmixer::setDefaultChannelmixerRGB()
{
    // A row missing from the table, as a decoded one may have, gives 0, because an invalid
    // QVariant converts to 0.
    for (int i = 0; i < 12; ++i)
        m_coef[i] = m_valueDic.value(coefficientNames()[i]).toMap().value(kDefault).toDouble();
    m_monochrome = m_valueDic.value(kMonochromeName).toMap().value(kDefault).toBool();
}

bool Channelmixer::validateValue(QVariant& value, const QString& key) const
{
    return objects::validateAgainstTable(value, m_valueDic.value(key).toMap(), true);
}

void Channelmixer::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    // The archive key is the name behind an underscore, such as _channelmixerRedR for index 0.
    // initWithCoder builds the same keys, so renaming a coefficient would cut it off from archives
    // already written.
    for (int i = 0; i < 12; ++i)
        coder.encodeDouble(QLatin1Char('_') + coefficientNames()[i], m_coef[i]);
    coder.encodeBool(QStringLiteral("_channelmixerMonochrome"), m_monochrome);
    coder.encodeValue(QStringLiteral("_channelmixerValueDic"), m_valueDic);
}

Channelmixer Channelmixer::initWithCoder(const platform::ArchiveDecoder& coder)
{
    Channelmixer c;
    // Whole percentages survive single precision, but 33.3 comes back as about 33.2999992, so a
    // decoded mixer can compare unequal to the one encoded.
    for (int i = 0; i < 12; ++i)
        c.m_coef[i] = coder.decodeFloat(QLatin1Char('_') + coefficientNames()[i]);
    c.m_monochrome = coder.decodeBool(QStringLiteral("_channelmixerMonochrome"));
    objects::decodeValueTable(coder, QStringLiteral("_channelmixerValueDic"), c.m_valueDic);
    return c;
}
