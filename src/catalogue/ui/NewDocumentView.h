#pragma once

#include "catalogue/ui/ProductPickerCascade.h"
#include "catalogue/ui/ProductPicture.h"

#include <QVariantMap>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class TKRConfigurationData;

// A pane of the new-book window: the five product pickers, the product
// picture, the save-format pop-up, Cancel and OK. The pane reads the book
// index when it is made; when that fails (the user has been told) it is not
// to be shown. OK stores the product and ends the window the pane sits in.
//
//   TKRNewDocumentSubView pane;
//   if (!pane.isIndexRead()) return;
class NewDocumentView : public QWidget {
    Q_OBJECT

public:
    ~NewDocumentView() override;

    // The index could be read: the pane can be shown.
    bool isIndexRead() const { return m_indexRead; }
    qint64 retCode() const { return m_retCode; }
    catalogue::ProductPickerCascade& cascade() { return m_cascade; }
    const QVariantMap& bookIndexDict() const { return m_bookIndexDict; }
    const QVariantMap& uiController() const { return m_uiController; }
    catalogue::ProductPicture& picture() { return m_picture; }

    // The level steps, run by the level's pop-up or by the pane itself
    // (sender: this): the choice is read and every level below rebuilt.
    void bookTypeChanged(const QObject* sender);
    void bookSizeChanged(const QObject* sender);
    void pageNumberChanged(const QObject* sender);
    void finishingChanged(const QObject* sender);
    void colorSpaceChanged(const QObject* sender);

    // The save-format pop-up's position for the stored "DefaultSaveMode".
    int getAlbumSaveMode() const;
    // Stores the save format and the colour-space position the pop-ups show.
    void setAlbumSaveMode();

    // The product picture of the book type ("" for the placeholder's), on a worker.
    void startDownload(const QString& bookTypeCode);

    // Without an entry the pane restores its choice (the choose tab shows
    // again): the remembered book type, and every lower choice still offered.
    // With a favourite ("BookTypeKey", "SizeKey", "PageKey", "FinishKey") the
    // pickers are preset from it; a book type no longer offered is told.
    void selectBook(const std::optional<QVariantMap>& entry);
    // The photo-selection product presets the pickers and supplies the codes of
    // the levels left unchosen from now on; a type it names that is not offered
    // presets nothing.
    void pirolexSelectBook(const std::optional<QVariantMap>& product);

    void okButtonClicked();
    void cancelButtonClicked();
    // Checks that every level is chosen (an alert names the first that is not)
    // and stores the product: its four definition files, "BookAttributes", and
    // no proof book; then ends the window.
    void createBook();
    // Gives up a running picture download, ends the window the pane sits in
    // with the pane's answer and tells that the pane closed ("CloseWindow").
    void windowClose();

    // The widgets show the lists, positions and enabled states of the cascade.
    void updatePopUps();

    QComboBox* bookTypeButton() const { return m_bookTypeButton; }
    QComboBox* bookSizeButton() const { return m_bookSizeButton; }
    QComboBox* pageNumberButton() const { return m_pageNumberButton; }
    QComboBox* finishingButton() const { return m_finishingButton; }
    QComboBox* colorSpaceButton() const { return m_colorSpaceButton; }
    QComboBox* saveFormatButton() const { return m_saveFormatButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* imageView() const { return m_imageView; }

protected:
    // Reads the index (an alert tells of a failure) and sets the pane's texts;
    // the settings store keeps the save format and colour-space position.
    NewDocumentView(catalogue::PickerMember member, TKRConfigurationData& store, QWidget* parent);

    // The pane's start: every level at its placeholder, the cascade run once,
    // the save format from the settings.
    void awakeFromNib();
    bool readBookIndexFile();

    QVariantMap m_uiController;
    catalogue::ProductPickerCascade m_cascade;
    QComboBox* m_bookTypeButton = nullptr;
    QComboBox* m_bookSizeButton = nullptr;
    QComboBox* m_pageNumberButton = nullptr;
    QComboBox* m_finishingButton = nullptr;
    QComboBox* m_colorSpaceButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_imageView = nullptr;
    QVariantMap m_bookIndexDict;
    qint64 m_retCode = 0;
    QLabel* m_saveFormatText = nullptr;
    QComboBox* m_saveFormatButton = nullptr;

private:
    void levelChanged(catalogue::PickerLevel level, const QObject* sender);
    // Selects the entry with the product's code of each level below the book
    // type and runs its step; then the colour space at the stored position.
    void presetLowerLevels(const QVariantMap& product);
    void buildWidgets();
    void showPicture(const QImage& image);

    TKRConfigurationData& m_store;
    bool m_indexRead = false;
    std::array<QComboBox*, catalogue::kPickerLevelCount> m_popUps{};
    std::array<QLabel*, catalogue::kPickerLevelCount> m_titles{};
    catalogue::ProductPicture m_picture;
};
