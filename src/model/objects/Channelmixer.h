#pragma once

#include "platform/KeyedArchive.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>

// The channel mixer of the tone effect: for each output channel (red, green,
// blue, and gray for monochrome output) the percentage of each input channel,
// plus the monochrome switch, and the table of each parameter's min, max and
// default.
class Channelmixer {
public:
    static const QString kClassName; // "Channelmixer"

    // Fills the table; the coefficients stay 0 until setDefaultChannelmixerRGB.
    Channelmixer();

    // The copy constructor also copies the table; copy() takes only the values
    // and starts from a fresh table.
    Channelmixer copy() const;
    // Takes over the coefficients and the switch of another mixer, not its table.
    void paste(const Channelmixer& other);
    // The coefficients, the switch and the table.
    friend bool operator==(const Channelmixer&, const Channelmixer&) = default;

    double channelmixerRedR() const { return m_coef[RedR]; }
    double channelmixerRedG() const { return m_coef[RedG]; }
    double channelmixerRedB() const { return m_coef[RedB]; }
    double channelmixerGreenR() const { return m_coef[GreenR]; }
    double channelmixerGreenG() const { return m_coef[GreenG]; }
    double channelmixerGreenB() const { return m_coef[GreenB]; }
    double channelmixerBlueR() const { return m_coef[BlueR]; }
    double channelmixerBlueG() const { return m_coef[BlueG]; }
    double channelmixerBlueB() const { return m_coef[BlueB]; }
    double channelmixerGrayR() const { return m_coef[GrayR]; }
    double channelmixerGrayG() const { return m_coef[GrayG]; }
    double channelmixerGrayB() const { return m_coef[GrayB]; }
    bool channelmixerMonochrome() const { return m_monochrome; }

    void setChannelmixerRedR(double v) { m_coef[RedR] = v; }
    void setChannelmixerRedG(double v) { m_coef[RedG] = v; }
    void setChannelmixerRedB(double v) { m_coef[RedB] = v; }
    void setChannelmixerGreenR(double v) { m_coef[GreenR] = v; }
    void setChannelmixerGreenG(double v) { m_coef[GreenG] = v; }
    void setChannelmixerGreenB(double v) { m_coef[GreenB] = v; }
    void setChannelmixerBlueR(double v) { m_coef[BlueR] = v; }
    void setChannelmixerBlueG(double v) { m_coef[BlueG] = v; }
    void setChannelmixerBlueB(double v) { m_coef[BlueB] = v; }
    void setChannelmixerGrayR(double v) { m_coef[GrayR] = v; }
    void setChannelmixerGrayG(double v) { m_coef[GrayG] = v; }
    void setChannelmixerGrayB(double v) { m_coef[GrayB] = v; }
    void setChannelmixerMonochrome(bool v) { m_monochrome = v; }

    // The twelve coefficient names in field order ("channelmixerRedR" ...
    // "channelmixerGrayB"), and the switch's name. They are also the keys of the
    // coefficients in an effect's tone dictionary.
    static const std::array<QString, 12>& coefficientNames();
    static const QString kMonochromeName; // "channelmixerMonochrome"
    double coefficient(int index) const { return m_coef.at(index); }
    void setCoefficient(int index, double v) { m_coef.at(index) = v; }

    const QVariantMap& channelmixerValueDic() const { return m_valueDic; }
    // Enters a coefficient row (min -200, max 200) or a switch row (NO, YES).
    void setChannelmixer(const QString& name, double def);
    void setChannelmixerBool(const QString& name, bool def);

    void setDefaultChannelmixerRGB();

    // Key-value validation as the editor's controls set a parameter: 0 (or no
    // value) is accepted as 0, otherwise the value is clamped to the table's
    // range. Always succeeds.
    bool validateValue(QVariant& value, const QString& key) const;

    void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    // Coefficients are read back at single precision; the table comes from the
    // archive (a missing or malformed table keeps the fresh one).
    static Channelmixer initWithCoder(const platform::ArchiveDecoder& coder);

private:
    enum { RedR, RedG, RedB, GreenR, GreenG, GreenB, BlueR, BlueG, BlueB, GrayR, GrayG, GrayB };

    std::array<double, 12> m_coef{};
    bool m_monochrome = false;
    QVariantMap m_valueDic;
};
