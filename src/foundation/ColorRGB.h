#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class ArchiveDecoder;
class ArchiveEncoder;
} // namespace platform

// The stored colour of placed objects: three integers, 0-255 by convention.
// The setters keep what they are given; only the key-value validation clamps.
class ColorRGB {
public:
    // The class name under which the keyed archive stores the value.
    static QString archiveClassName() { return QStringLiteral("ColorRGB"); }

    ColorRGB() = default;
    ColorRGB(qint64 red, qint64 green, qint64 blue);
    // Reads "red", "green", "blue" as 32-bit integers; a missing key reads as 0.
    explicit ColorRGB(const platform::ArchiveDecoder& coder);

    // Each component truncated toward zero.
    static ColorRGB colorRGBWithRed(double red, double green, double blue);
    static ColorRGB blackColorRGB() { return ColorRGB(0, 0, 0); }
    static ColorRGB whiteColorRGB() { return ColorRGB(255, 255, 255); }

    qint64 selectColorRed() const { return m_red; }
    qint64 selectColorGreen() const { return m_green; }
    qint64 selectColorBlue() const { return m_blue; }
    void setSelectColorRed(qint64 red) { m_red = red; }
    void setSelectColorGreen(qint64 green) { m_green = green; }
    void setSelectColorBlue(qint64 blue) { m_blue = blue; }
    void setSelectColorRed(qint64 red, qint64 green, qint64 blue);
    // Any out-parameter may be null.
    void getSelectColorRed(qint64* red, qint64* green, qint64* blue) const;

    // Key-value validation of a proposed component: an integer value above 255
    // becomes 255, one at or below 0 becomes 0, others pass unchanged. Never fails.
    bool validateSelectColorRed(QVariant& value, QString* error = nullptr) const;
    bool validateSelectColorGreen(QVariant& value, QString* error = nullptr) const;
    bool validateSelectColorBlue(QVariant& value, QString* error = nullptr) const;

    // False when there is no other value.
    bool isEqualToColorRGB(const ColorRGB* other) const;
    friend bool operator==(const ColorRGB&, const ColorRGB&) = default;

    void encodeWithCoder(platform::ArchiveEncoder& coder) const;

private:
    qint64 m_red = 0;
    qint64 m_green = 0;
    qint64 m_blue = 0;
};
