#pragma once

#include "catalogue/ui/ChangeBookSelection.h"
#include "catalogue/ui/ProductPicture.h"

#include <QDialog>
#include <QVariantMap>

#include <array>
#include <mutex>

class QComboBox;
class QLabel;
class QPushButton;
class TKRConfigurationData;

// The change-book window: the five product pickers over the conversion targets
// the open book's definition allows, preset to the book's product with its colour
// space fixed, the product picture and the (disabled) save format. OK asks
// before it answers 1 with the three results; Cancel and the close box answer
// 0. Under forced conversion the window can only be left by OK, unless there is
// nothing to choose.
//
//   ChangeBookSelectWindowController window;
//   window.setBeforeType(...); ... window.setForcingConvert(forcing);
//   window.loadWindow();
//   if (window.exec() == 1) use(window.userDefaultDict(), window.documentArray(), window.convRuleArray());
class ChangeBookSelectWindowController : public QDialog {
    Q_OBJECT

public:
    explicit ChangeBookSelectWindowController(QWidget* parent = nullptr);
    explicit ChangeBookSelectWindowController(TKRConfigurationData& store, QWidget* parent = nullptr);
    ~ChangeBookSelectWindowController() override;

    // The product before the change; set before the window is loaded.
    void setBeforeType(const QString& code) { m_beforeType = code; }
    void setBeforeSize(const QString& code) { m_beforeSize = code; }
    void setBeforeColor(const QString& code) { m_beforeColorSpace = code; }
    void setBeforePage(const QString& code) { m_beforePage = code; }
    void setBeforeFinish(const QString& code) { m_beforeFinsh = code; }
    void setForcingConvert(bool forcing) { m_ForcingConvert = forcing; }

    // Runs the start once (showing the window runs it too).
    void loadWindow();

    qint64 retCode() const { return m_retCode; }
    QVariantMap userDefaultDict() const { return m_selection.userDefaultDict(); }
    QVariantList documentArray() const { return m_selection.documentArray(); }
    std::optional<QVariantList> convRuleArray() const { return m_selection.convRuleArray(); }
    catalogue::ChangeBookSelection& selection() { return m_selection; }
    const QVariantMap& uiController() const { return m_uiController; }

    void bookTypeChanged(const QObject* sender);
    void bookSizeChanged(const QObject* sender);
    void pageNumberChanged(const QObject* sender);
    void finishingChanged(const QObject* sender);
    void colorSpaceChanged(const QObject* sender);

    void okButtonClicked();
    void cancelButtonClicked();

    // The save-format position for the stored "DefaultSaveMode", and the store
    // of the position shown.
    int getAlbumSaveMode() const;
    void setAlbumSaveMode();

    // Whether the window may be closed other than by OK.
    bool canLeave() const;

    QComboBox* bookTypeButton() const { return m_popUps[catalogue::kBookTypeLevel]; }
    QComboBox* bookSizeButton() const { return m_popUps[catalogue::kSizeLevel]; }
    QComboBox* pageNumberButton() const { return m_popUps[catalogue::kPageLevel]; }
    QComboBox* finishingButton() const { return m_popUps[catalogue::kFinishLevel]; }
    QComboBox* colorSpaceButton() const { return m_popUps[catalogue::kColorSpaceLevel]; }
    QComboBox* saveFormatButton() const { return m_saveFormatButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* imageView() const { return m_imageView; }

    void done(int code) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void awakeFromNib();
    void buildWidgets();
    void levelChanged(catalogue::PickerLevel level, const QObject* sender);
    void updatePopUps();
    void showPicture(const QImage& image);

    TKRConfigurationData& m_store;
    QVariantMap m_uiController;
    catalogue::ChangeBookSelection m_selection;
    std::array<QComboBox*, catalogue::kPickerLevelCount> m_popUps{};
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_imageView = nullptr;
    QLabel* m_saveFormatText = nullptr;
    QComboBox* m_saveFormatButton = nullptr;
    QString m_beforeType;
    QString m_beforeSize;
    QString m_beforeColorSpace;
    QString m_beforePage;
    QString m_beforeFinsh;
    bool m_ForcingConvert = false;
    qint64 m_retCode = 0;
    bool m_loaded = false;
    // This window's picture workers take turns under a lock of their own.
    std::mutex m_pictureLock;
    catalogue::ProductPicture m_picture;
};
