#pragma once

#include "foundation/ColorRGB.h"
#include "model/objects/FontFaces.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class ColorSelectButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SampleImageView;
class SampleTextView;
class TKRSetOptionHelpButton;

// The autolayout option window: caption type, serial-number start and format,
// caption place, font, colour and size, key line and background colour, with
// a sample photo and a caption sample. It is modal and ends with 1 (OK, which
// stores the options under "AutolayoutInfo" / "option") or 0 (Cancel, the
// close box, Escape), storing nothing then.
//
// The font list is built between writes of the "FontCombobox" marker, so a
// font that takes the process down makes the next list plain names.
//
//   TKRAutolayoutSetOptionWindowController window(parent);
//   if (window.exec() == 1) ... refill the pages with the new options
class TKRAutolayoutSetOptionWindowController : public QDialog {
public:
    explicit TKRAutolayoutSetOptionWindowController(QWidget* parent = nullptr);
    ~TKRAutolayoutSetOptionWindowController() override;

    // ---- actions ----
    void pushOkButton();
    void pushCancelButton();
    void pushResetButton();
    void pushBackColorCheckButton();
    void editCaptionComBox();
    void editPosition1ComBox();
    void editPosition2ComBox();
    void editFontNameComBox();
    void editFontSizeComBox();
    void editKeyLineComBox();
    void showColorSelectWindowOfFont();
    void showColorSelectWindowOfKeyline();
    void showColorSelectWindowOfBackColor();
    // The end of editing in the start-number or the format field.
    void controlTextDidEndEditing(QLineEdit* field);

    // ---- the caption type and what it enables ----
    void changeCaption(int type);
    void setEnabledControllers(bool numbering, bool caption);

    // ---- the automatic font size ----
    // The size for the listed font at that position; 12 when there is none.
    float autoFontSize(qint64 fontIndex) const;
    // The size box's text while automatic: "Automatic(14)".
    QString autoFontSizeString(float size) const;
    // Whether the size and that font's automatic size are the same whole number.
    bool isAutoFontSize(float size, qint64 fontIndex) const;
    // The largest size, 6 to 400, whose line height (ascent plus descent, as
    // pixels at dpi) stays within limitMm millimetres; 12 when the font cannot
    // be made.
    static float autoFontSizeOfFont(const QString& postScriptName, double dpi, double limitMm);

    // ---- state ----
    const QStringList& fontFamilyArray() const { return m_fontFamilyArray; }
    qint64 defaultFontNameIndex() const { return m_defaultFontNameIndex; }
    float fontSize() const { return m_fontSize; }
    float horzDpi() const { return m_horzDpi; }
    double keyLineWidth() const { return m_keyLineWidth; }
    qint64 sampleImageDpi() const { return m_sampleImageDpi; }
    float limitFontSizeH() const { return m_limitFontSizeH; }
    const QString& defaultNumFormat() const { return m_defaultNumFormat; }
    const QString& defaultStartNum() const { return m_defaultStartNum; }
    const QString& captionText() const { return m_captionText; }
    // The list position of the font shown in the font box; -1 for a typed
    // name that is not listed.
    qint64 selectedFontIndex() const;

    // ---- controls ----
    QComboBox* captionPopup() const { return m_captionPopup; }
    QLineEdit* txtStartNum() const { return m_txtStartNum; }
    QLineEdit* txtNumFormat() const { return m_txtNumFormat; }
    TKRSetOptionHelpButton* btnHelp() const { return m_btnHelp; }
    QComboBox* positionPopup1() const { return m_positionPopup1; }
    QComboBox* positionPopup2() const { return m_positionPopup2; }
    QComboBox* cmbFontName() const { return m_cmbFontName; }
    QComboBox* cmbFontSize() const { return m_cmbFontSize; }
    QComboBox* cmbKeyline() const { return m_cmbKeyline; }
    ColorSelectButton* colorBtnFont() const { return m_colorBtnFont; }
    ColorSelectButton* colorBtnKeyline() const { return m_colorBtnKeyline; }
    ColorSelectButton* colorBtnBack() const { return m_colorBtnBack; }
    QCheckBox* checkBtnBac() const { return m_checkBtnBac; }
    SampleImageView* imageViewSample() const { return m_imageViewSample; }
    SampleTextView* textSizeSample() const { return m_textSizeSample; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* resetButton() const { return m_resetButton; }

    // Called for each font while its "FontCombobox" marker is set; tests
    // stand a crash there. Answers the one that was in place.
    using FontListingProbe = std::function<void(const objects::FontFace&)>;
    static FontListingProbe setFontListingProbe(FontListingProbe probe);

private:
    void buildControls();
    void awakeFromNib();
    void listFonts();
    void readTkrList();
    void readPList();
    void saveUserSetting();
    void selectUserFont();
    void selectFontNamed(const QString& postScriptName);
    void showAutoFontSize(float size);
    void setFontSizeText(const QString& text);
    void setKeyLineText(const QString& text);
    void finishFontSizeEditing();
    void finishKeyLineEditing();
    void updateSampleKeyLine();
    void updateSampleImageBoxFontTextAndAttribute();
    void updateBackgroudImage();
    QFont captionFont(double size) const;
    QString tokenReplacedFormat() const;

    // ---- controls ----
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblNumber = nullptr;
    QLabel* m_lblFormat = nullptr;
    QLabel* m_lblPosition = nullptr;
    QLabel* m_lblFont = nullptr;
    QLabel* m_lblKeyline = nullptr;
    QLabel* m_lblSample = nullptr;
    QComboBox* m_captionPopup = nullptr;
    QLineEdit* m_txtStartNum = nullptr;
    QLineEdit* m_txtNumFormat = nullptr;
    TKRSetOptionHelpButton* m_btnHelp = nullptr;
    QComboBox* m_positionPopup1 = nullptr;
    QComboBox* m_positionPopup2 = nullptr;
    QComboBox* m_cmbFontName = nullptr;
    QComboBox* m_cmbFontSize = nullptr;
    QComboBox* m_cmbKeyline = nullptr;
    ColorSelectButton* m_colorBtnFont = nullptr;
    ColorSelectButton* m_colorBtnKeyline = nullptr;
    ColorSelectButton* m_colorBtnBack = nullptr;
    QCheckBox* m_checkBtnBac = nullptr;
    SampleImageView* m_imageViewSample = nullptr;
    QGroupBox* m_textSizeBox = nullptr;
    SampleTextView* m_textSizeSample = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_resetButton = nullptr;

    // ---- state ----
    QStringList m_fontFamilyArray;
    qint64 m_defaultFontNameIndex = 0;
    float m_fontSize = 0;
    float m_horzDpi = 0;
    double m_keyLineWidth = 0;
    qint64 m_sampleImageDpi = 0;
    qint32 m_autoLayoutCapPosition = 0;
    qint32 m_autoLayoutCaptionInOut = 0;
    QString m_defaultNumFormat;
    int m_defaultCaptionType = 0;
    QString m_defaultStartNum;
    QString m_captionText;
    float m_limitFontSizeH = 0;
    // An alert shown from the end of an edit takes the focus, which ends the
    // edit again.
    bool m_checkingField = false;
};
