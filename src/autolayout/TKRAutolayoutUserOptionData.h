#pragma once

#include "foundation/ColorRGB.h"
#include "platform/Color.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>

// A snapshot of the autolayout options the user stored ("AutolayoutInfo" /
// "option"): captions, key line and background colour. Made anew wherever the
// options are needed; it does not follow later changes of the stored options.
//
// The stored dictionary is outside input: every value is read with the
// foundation's intValue / floatValue whatever its type, a missing colour
// component reads 0, and a value that is no number (NaN, infinity) reads 0.
// Colours are sRGB with each component / 255; absent when not stored.
//
//   TKRAutolayoutUserOptionData options;   // reads the stored options
//   if (options.isCaptionOn()) ...
class TKRAutolayoutUserOptionData {
public:
    // Reads the stored options.
    TKRAutolayoutUserOptionData();
    // Reads the given option dictionary (the stored one is not looked at).
    explicit TKRAutolayoutUserOptionData(const QVariantMap& option);

    // The stored options, read again into this record.
    void readUserSettingPList();

    bool isCaptionOn() const { return m_captionOnOff; }
    // The font size follows the room available.
    bool isFontSizeAutoChange() const { return m_fontSize == 0.0f; }

    qint32 captionIndex() const { return m_captionIndex; }
    qint32 captionInout() const { return m_captionInout; }
    qint32 captionPosition() const { return m_captionPosition; }
    const QString& fontName() const { return m_fontName; }
    float fontSize() const { return m_fontSize; }
    const platform::Color& textFontColor() const { return m_textFontColor; }
    qint32 txtStartNum() const { return m_txtStartNum; }
    const QString& txtNumFormat() const { return m_txtNumFormat; }
    float keyLineSize() const { return m_keyLineSize; }
    const platform::Color& keyLineColor() const { return m_keyLineColor; }
    bool isBackColor() const { return m_isBackColor; }
    const platform::Color& backgroundColor() const { return m_backgroundColor; }

    void setCaptionOnOff(bool on) { m_captionOnOff = on; }
    void setCaptionIndex(qint32 index) { m_captionIndex = index; }
    void setCaptionInout(qint32 inout) { m_captionInout = inout; }
    void setCaptionPosition(qint32 position) { m_captionPosition = position; }
    void setFontName(const QString& name) { m_fontName = name; }
    void setFontSize(float size) { m_fontSize = size; }
    void setTextFontColor(const platform::Color& color) { m_textFontColor = color; }
    void setTxtStartNum(qint32 number) { m_txtStartNum = number; }
    void setTxtNumFormat(const QString& format) { m_txtNumFormat = format; }
    void setKeyLineSize(float size) { m_keyLineSize = size; }
    void setKeyLineColor(const platform::Color& color) { m_keyLineColor = color; }
    void setIsBackColor(bool on) { m_isBackColor = on; }
    void setBackgroundColor(const platform::Color& color) { m_backgroundColor = color; }

    // ---- the values the fill applies: each goes through the validation of
    // what takes it (the image effect's key line, the text's point size, the
    // stored colour's components), since a stored value may be anything ----
    // The key line's width in whole units, truncated toward zero; 0 for none,
    // otherwise within the effect's range (1-100).
    qint32 keyLineWidthValue() const;
    // The key line's colour channel (0 red, 1 green, 2 blue) as the effect
    // takes it: the component (0-1) times 255, truncated, within 0-255; 0
    // without a colour.
    static quint16 keyLineColorComponent(const platform::Color& color, int component);
    // The key-line effect's values for the fill: its three colour channels
    // ("keylineColorR", ...) and "keyLineWidth".
    QVariantMap keyLineEffectValues() const;
    // A colour's components times 255, truncated, each within 0-255; black
    // without a colour.
    static ColorRGB colorRGB(const platform::Color& color);
    // The caption's starting font size: 46 for automatic size, else the size
    // within the text's point sizes (6-400), truncated.
    quint32 captionFontSizeValue() const;

    // The token a serial-number caption replaces: "CAPTION_SEQUENCE_FORMAT" of
    // the system settings' "AUTO_LAYOUT", "#" when missing or empty.
    static QString captionSequenceToken();

private:
    void readOption(const QVariantMap& option);

    bool m_captionOnOff = false;
    qint32 m_captionIndex = 0;
    qint32 m_captionInout = 0;
    qint32 m_captionPosition = 0;
    QString m_fontName;
    float m_fontSize = 0.0f;
    platform::Color m_textFontColor;
    qint32 m_txtStartNum = 0;
    QString m_txtNumFormat;
    float m_keyLineSize = 0.0f;
    platform::Color m_keyLineColor;
    bool m_isBackColor = false;
    platform::Color m_backgroundColor;
};
